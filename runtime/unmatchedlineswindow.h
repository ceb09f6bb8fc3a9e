#pragma once

#include "nearmiss.h"

#include <QDialog>

#include <memory>

class QTreeView;
class UnmatchedLinesModel;

// 查看未匹配的行: a small window beside the main one, which it does not block, with the
// removal lines of a run that matched nothing, each with the closest source line and what
// differs. Read-only; the selected rows (Ctrl+C, or 复制 in its menu) or all of them go to the
// clipboard as text, tab between cells. Esc closes it. Only the lines that the run listed are
// shown, and the count of all of them: a list of hundreds of thousands stays quick to open.
class UnmatchedLinesWindow : public QDialog
{
    Q_OBJECT

public:
    UnmatchedLinesWindow(QWidget &mainWindow, std::shared_ptr<const NearMisses> unmatched);

    // The listed lines.
    const UnmatchedLinesModel &lines() const { return *m_model; }
    bool shows(const NearMisses &unmatched) const { return m_unmatched.get() == &unmatched; }

private:
    void copySelected();
    void copyAll();

    const std::shared_ptr<const NearMisses> m_unmatched;
    UnmatchedLinesModel *m_model;
    QTreeView *m_view;
};
