#include "steppedinsertion.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>

qsizetype StepLength(QStringView text, qsizetype limit)
{
    if (text.size() <= limit)
        return text.size();
    qsizetype length = limit;
    if ((text[length - 1] == u'\r' && text[length] == u'\n') || text[length - 1].isHighSurrogate())
        --length;
    return length;
}

SteppedInsertion::SteppedInsertion(QPlainTextEdit &box, const QTextCursor &at)
    : QObject(&box)
    , m_box(box)
    , m_cursor(at)
{
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, [this] {
        QElapsedTimer turn;
        turn.start();
        while (insertStep() && !turn.hasExpired(InsertionTurnBudget.count())) {
        }
        showCaret();
        deleteWhenDone();
        if (!m_pieces.empty())
            m_nextTurn.start();
    });
}

void SteppedInsertion::add(const QString &piece)
{
    if (piece.isEmpty())
        return;
    m_pieces.push_back(piece);
    m_nextTurn.start();
}

void SteppedInsertion::end()
{
    m_ended = true;
    deleteWhenDone();
}

void SteppedInsertion::step()
{
    // Once all is in, the box's caret and selection are the user's again.
    if (!insertStep())
        return;
    // With nothing left waiting, the turn that add() asked for would only show the caret again.
    if (m_pieces.empty())
        m_nextTurn.stop();
    showCaret();
    deleteWhenDone();
}

void SteppedInsertion::finish()
{
    if (m_pieces.empty())
        return;
    while (insertStep()) {
    }
    m_nextTurn.stop();
    showCaret();
    deleteWhenDone();
}

bool SteppedInsertion::insertStep()
{
    if (m_pieces.empty())
        return false;
    const QStringView rest = QStringView(m_pieces.front()).sliced(m_pieceOffset);
    const qsizetype length = StepLength(rest, InsertionStepLength);
    // Each later step joins the first one's undo step, which also took the selection away.
    if (m_started) {
        m_cursor.joinPreviousEditBlock();
    } else {
        m_cursor.beginEditBlock();
        m_cursor.removeSelectedText();
        m_started = true;
    }
    m_cursor.insertText(rest.first(length).toString());
    m_cursor.endEditBlock();
    m_pieceOffset += length;
    if (m_pieceOffset == m_pieces.front().size()) {
        m_pieces.pop_front();
        m_pieceOffset = 0;
    }
    return true;
}

void SteppedInsertion::showCaret()
{
    m_box.setTextCursor(m_cursor);
    m_box.ensureCursorVisible();
}

void SteppedInsertion::deleteWhenDone()
{
    if (m_ended && m_pieces.empty())
        deleteLater();
}
