#pragma once

#include "boxeditor.h"
#include "filetextreader.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class EditBox;
class QProgressDialog;
class SteppedInsertion;

// Puts the texts of files into a box at one place, in the order given, as one undo step. Every
// file is checked before any text goes in, so a refused file leaves the box as it was and a
// message box names it and says why. The work is done in turns of a few milliseconds between
// which the window runs; when it takes longer than a second a progress dialog shows, whose
// 取消 takes back what went in. The box takes no input meanwhile.
class FileInsertion : public QObject
{
    Q_OBJECT

public:
    // Does nothing while the box takes no input, as while it is taking in files already.
    // The texts go in place of at.
    static void Start(EditBox &box, const QStringList &paths, BoxEditor::Selection at);
    // Checks and inserts the rest at once; see FinishFileInsertion.
    void finishNow();

private:
    FileInsertion(EditBox &box, const QStringList &paths, BoxEditor::Selection at);

    void turn();
    // One bounded piece of work; false once the insertion has ended.
    bool step();
    void showProgress();
    void refuse(const FileTextReader &file);
    // Takes back what went in, as one Ctrl+Z would, and keeps no redo of it.
    void withdraw();
    void cancel();
    void end();

    EditBox &m_box;
    BoxEditor::Selection m_at;
    std::vector<std::unique_ptr<FileTextReader>> m_files;
    std::size_t m_current = 0;
    bool m_checking = true;
    QPointer<SteppedInsertion> m_insertion;
    bool m_inserted = false;
    bool m_ended = false;
    QPointer<QProgressDialog> m_progress;
    QTimer m_nextTurn;
};

// UI thread: finishes the files going into box, if any, at once, so that what comes next (a
// run's read of the box, an append) sees all of them, or the box as it was if one is refused.
void FinishFileInsertion(EditBox &box);
