#pragma once

#include "boxeditor.h"
#include "filememory.h"
#include "filereader.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class EditBox;
class QProgressDialog;
class SteppedInsertion;

// Puts the texts of files into a box in place of a stretch of it, in the order given, as one
// undo step. First every file's encoding is found (FileReader), asking the user where the
// detector cannot tell, so that nothing goes in before every question is answered; then each
// file is read again and its text goes in as it is decoded. A file refused on the way (binary,
// bytes that its encoding does not have, changed while it was read) takes back all that went in
// and leaves no redo of it, and a message box names it and says why. The work is done in turns
// of a few milliseconds between which the window runs, or on other threads while it polls them
// (FileReader); when it takes longer than a second a
// progress dialog shows, whose 取消 takes back what went in. The box takes no input meanwhile.
class FileInsertion : public QObject
{
    Q_OBJECT

public:
    // Reads the files in encoding, or each in the one detected; does nothing while the box takes
    // no input, as while it is taking in files already.
    static void Start(EditBox &box, const QStringList &paths, BoxEditor::Selection at,
                      std::optional<Encoding> encoding = std::nullopt);
    // The one going into box, if any.
    static FileInsertion *Of(EditBox &box);

    // Finds the encodings and inserts the rest at once, short of a question to the user; see
    // FinishFileInsertion.
    void finishNow();
    // Something waits for the end: the progress shows at once.
    void hurry();

signals:
    // Once everything went in, or nothing did.
    void ended(bool inserted);

private:
    FileInsertion(EditBox &box, const QStringList &paths, BoxEditor::Selection at, std::optional<Encoding> encoding);

    void turn();
    // One bounded piece of work; false once the insertion has ended or waits for an answer.
    bool step();
    // The current file is being read on other threads: there is nothing to do until they end.
    bool waiting() const;
    bool detectStep();
    bool insertStep();
    // A file's text, whole or a block of it, into the box after what went in before.
    template<typename Text>
    void put(Text text);
    void ask(FileReader &file);
    void startProgress();
    void showProgress();
    void refuse(const FileReader &file);
    // Takes back what went in, as one Ctrl+Z would, and keeps no redo of it.
    void withdraw();
    void cancel();
    void finishInserting();
    void end(bool inserted);

    EditBox &m_box;
    BoxEditor::Selection m_at;
    std::vector<std::unique_ptr<FileReader>> m_files;
    std::size_t m_current = 0;
    bool m_detecting = true;
    bool m_asking = false;
    bool m_ended = false;
    bool m_hurried = false;
    QPointer<SteppedInsertion> m_insertion;
    // The insertion's own changes of the box: where the current file's text starts and where
    // the next step goes.
    bool m_ownChange = false;
    bool m_inserted = false;
    std::size_t m_fileStart = 0;
    std::size_t m_insertionEnd = 0;
    TrackedRange m_lastFile{0, 0};
    FileMemory::State m_memoryBefore;
    std::string m_text;
    QPointer<QProgressDialog> m_progress;
    QTimer m_nextTurn;
};

// UI thread: finishes the files going into box, if any, at once, so that what comes next (a
// run's read of the box, an append) sees all of them, or the box as it was if one is refused.
// Files whose encoding the user is still asked about have not begun to go in: what comes next
// sees the box without them.
void FinishFileInsertion(EditBox &box);
