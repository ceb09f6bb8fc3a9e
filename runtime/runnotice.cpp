#include "runnotice.h"

#include "footnotice.h"
#include "nearmisswords.h"
#include "runqueue.h"
#include "unmatchedlineswindow.h"

#include <QAction>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString ShowUnmatchedLink = u"unmatched"_s;

// One decimal, and for a short run two significant digits, so that it never reads 0.0.
QString Seconds(std::chrono::steady_clock::duration took)
{
    const double seconds = std::chrono::duration<double>(took).count();
    const int decimals = seconds >= 1 ? 1 : std::clamp(1 - int(std::floor(std::log10(seconds))), 1, 9);
    return QString::number(seconds, 'f', decimals);
}

QString CountsLine(const RunOutcome &outcome)
{
    const RunCounts &counts = outcome.report.counts;
    return u"读入 %1 行，保留 %2 行，剔除 %3 行，用时 %4 秒"_s.arg(counts.read)
        .arg(counts.kept)
        .arg(counts.removed)
        .arg(Seconds(outcome.took));
}

// Empty when every line of 编辑框2 matched.
QString UnmatchedSentence(const NearMisses &unmatched)
{
    if (unmatched.unmatched == 0)
        return QString();
    QStringList kinds;
    for (int kind = 0; kind < NearMissKindCount; ++kind) {
        if (const std::size_t lines = unmatched.byKind[static_cast<std::size_t>(kind)])
            kinds.append(u"%1 %2 行"_s.arg(WordsOf(static_cast<NearMissKind>(kind)).label).arg(lines));
    }
    QString line = u"需剔除文本中 %1 行未出现在原始文本中"_s.arg(unmatched.unmatched);
    if (!kinds.isEmpty())
        line += u"，其中"_s + kinds.join(u"，"_s);
    return line;
}

} // namespace

RunNotice::RunNotice(QWidget &resultBox)
    : QObject(&resultBox)
    , m_box(resultBox)
    , m_notice(new FootNotice(resultBox))
    , m_showUnmatched(new QAction(u"查看未匹配的行"_s, this))
{
    m_showUnmatched->setVisible(false);
    connect(m_showUnmatched, &QAction::triggered, this, &RunNotice::showUnmatched);
    resultBox.addAction(m_showUnmatched);
    connect(m_notice, &QLabel::linkActivated, this, [this](const QString &link) {
        if (link == ShowUnmatchedLink)
            showUnmatched();
    });
}

void RunNotice::runStarted()
{
    m_box.setToolTip(QString());
}

void RunNotice::runEnded(RunOutcome outcome)
{
    NearMisses &unmatched = outcome.report.unmatched;
    QStringList lines{CountsLine(outcome)};
    if (const QString line = UnmatchedSentence(unmatched); !line.isEmpty())
        lines.append(line);
    const QString plain = lines.join(u'\n');
    QString rich = lines.join(u"<br>"_s);
    const bool anyUnmatched = unmatched.unmatched > 0;
    if (anyUnmatched)
        rich += u"<br><a href=\"%1\">%2</a>"_s.arg(ShowUnmatchedLink, m_showUnmatched->text());

    m_unmatched = anyUnmatched ? std::make_shared<const NearMisses>(std::move(unmatched)) : nullptr;
    m_showUnmatched->setVisible(m_unmatched != nullptr);
    m_box.setToolTip(plain);
    m_notice->showText(rich, plain);
}

void RunNotice::showUnmatched()
{
    if (!m_unmatched)
        return;
    // A window still open from an earlier run gives way to this run's.
    if (m_unmatchedWindow && !m_unmatchedWindow->shows(*m_unmatched))
        m_unmatchedWindow->close();
    if (!m_unmatchedWindow)
        m_unmatchedWindow = new UnmatchedLinesWindow(*m_box.window(), m_unmatched);
    m_unmatchedWindow->show();
    m_unmatchedWindow->raise();
    m_unmatchedWindow->activateWindow();
}
