#include "steppedinsertion.h"

#include "boxform.h"
#include "editbox.h"
#include "x11selectionread.h"

#include <QElapsedTimer>

SteppedInsertion::SteppedInsertion(EditBox &box, std::size_t from, std::size_t to)
    : QObject(&box)
    , m_box(box)
    , m_at(from)
    , m_to(to)
{
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, [this] {
        QElapsedTimer turn;
        turn.start();
        while (insertStep() && !turn.hasExpired(TurnBudget.count())) {
        }
        deleteWhenDone();
        if (!m_pieces.empty())
            m_nextTurn.start();
    });
}

void SteppedInsertion::add(std::string piece)
{
    add(std::move(piece), false);
}

void SteppedInsertion::addInBoxForm(std::string piece)
{
    add(std::move(piece), true);
}

void SteppedInsertion::addInBoxForm(TextBuffer::Span piece)
{
    if (piece.empty())
        return;
    m_pieces.push_back({{}, true, std::move(piece)});
    m_nextTurn.start();
}

void SteppedInsertion::add(std::string text, bool inBoxForm)
{
    if (text.empty())
        return;
    m_pieces.push_back({std::move(text), inBoxForm, {}});
    m_nextTurn.start();
}

void SteppedInsertion::end()
{
    m_ended = true;
    deleteWhenDone();
}

void SteppedInsertion::takeFrom(X11SelectionRead *read, std::function<std::string()> otherwise)
{
    read->setParent(this);
    m_read = read;
    connect(read, &X11SelectionRead::arrived, this,
            [this](const QByteArray &piece) { add(std::string(piece.constData(), std::size_t(piece.size()))); });
    connect(read, &X11SelectionRead::ended, this, [this, otherwise = std::move(otherwise)](bool refused) {
        if (refused)
            add(otherwise());
        end();
    });
}

void SteppedInsertion::step()
{
    if (!insertStep())
        return;
    // With nothing left waiting, the turn that add() asked for has nothing to do.
    if (m_pieces.empty())
        m_nextTurn.stop();
    deleteWhenDone();
}

void SteppedInsertion::finish()
{
    if (m_read)
        m_read->finish();
    if (m_pieces.empty())
        return;
    while (insertStep()) {
    }
    m_nextTurn.stop();
    deleteWhenDone();
}

bool SteppedInsertion::insertStep()
{
    while (!m_pieces.empty()) {
        Piece &piece = m_pieces.front();
        const EditHistory::Kind kind = m_started ? EditHistory::Kind::Continued : EditHistory::Kind::Single;
        if (!piece.stored.empty()) {
            m_box.replaceBySpan(m_at, m_started ? m_at : m_to, piece.stored, kind);
            m_started = true;
            m_at += piece.stored.size();
            m_pieces.pop_front();
            return true;
        }
        const std::string_view rest = std::string_view(piece.text).substr(m_pieceOffset);
        // A stored text is whole and begins with no LF: a CR before it waits for nothing.
        const bool moreToCome = m_pieces.size() > 1 ? m_pieces[1].stored.empty() : !m_ended;
        const std::size_t length = WholeLength(rest, StepBytes, moreToCome);
        if (length == 0) {
            // A CR that may be the start of a CR LF goes on with the next piece.
            if (m_pieces.size() == 1)
                return false;
            Piece held{std::string(rest), piece.inBoxForm, {}};
            m_pieces.pop_front();
            m_pieces.front().text.insert(0, held.text);
            m_pieces.front().inBoxForm = m_pieces.front().inBoxForm && held.inBoxForm;
            m_pieceOffset = 0;
            continue;
        }
        std::string converted;
        std::string_view text = rest.substr(0, length);
        if (!piece.inBoxForm) {
            converted.reserve(length + length / 16);
            AppendInBoxForm(converted, text);
            text = converted;
        }
        m_box.replace(m_at, m_started ? m_at : m_to, text, kind);
        m_started = true;
        m_at += text.size();
        m_pieceOffset += length;
        if (m_pieceOffset == piece.text.size()) {
            m_pieces.pop_front();
            m_pieceOffset = 0;
        }
        return true;
    }
    return false;
}

void SteppedInsertion::deleteWhenDone()
{
    if (m_ended && m_pieces.empty())
        deleteLater();
}
