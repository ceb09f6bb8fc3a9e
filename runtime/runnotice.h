#pragma once

#include "nearmiss.h"

#include <QObject>
#include <QPointer>

#include <memory>

class FootNotice;
class QAction;
class UnmatchedLinesWindow;
struct RunOutcome;

// What the window says after each run: a notice along the foot of 编辑框3 for a few seconds
// (读入 N 行，保留 K 行，剔除 R 行，用时 T 秒, and how many lines of 编辑框2 matched nothing, by
// the near misses that explain them), kept as 编辑框3's tooltip until the next run starts. A
// run with unmatched lines offers 查看未匹配的行, in the notice and in 编辑框3's menu, which
// opens the list of them.
class RunNotice : public QObject
{
public:
    // A child of the result box, which it speaks for.
    explicit RunNotice(QWidget &resultBox);

    void runStarted();
    void runEnded(RunOutcome outcome);

    // The window of the last run's unmatched lines: opened, or brought to the front.
    void showUnmatched();

private:
    QWidget &m_box;
    FootNotice *m_notice;
    QAction *m_showUnmatched;
    std::shared_ptr<const NearMisses> m_unmatched;
    QPointer<UnmatchedLinesWindow> m_unmatchedWindow;
};
