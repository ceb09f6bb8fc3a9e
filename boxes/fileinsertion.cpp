/*
 * Reads files into a box in short steps driven by a timer, with the box read-only meanwhile. Two
 * passes over the files share m_current: the first settles each encoding, asking the user where it
 * must, and the second puts the texts in. A refusal or a dismissed question in the first pass
 * therefore leaves the text untouched, while a failure in the second is taken back by withdraw().
 * turn() gives the event loop its share between slices, and finishNow() runs the same steps
 * without a pause. Success, refusal and cancelling all finish in end(), which unlocks the box and
 * has the object deleted.
 */
#include "fileinsertion.h"

#include "editbox.h"
#include "encodingquestion.h"
#include "fileproblem.h"
#include "steppedinsertion.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace {

constexpr int ProgressSteps = 1000;
// How often the window looks whether a file's threads are done: the longest that a finished
// read waits to go in.
constexpr int WorkerPoll = 2;

} // namespace

// The new object is a child of the box and deletes itself when done. Since a running insertion
// keeps the box read-only, the first test also turns away a second one.
void FileInsertion::Start(EditBox &box, const QStringList &paths, BoxEditor::Selection at,
                          std::optional<Encoding> encoding)
{
    if (box.isReadOnly() || paths.isEmpty())
        return;
    new FileInsertion(box, paths, at, encoding);
}

FileInsertion *FileInsertion::Of(EditBox &box)
{
    // One that has ended lingers until its deletion comes round.
    for (auto *insertion : box.findChildren<FileInsertion *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!insertion->m_ended)
            return insertion;
    }
    return nullptr;
}

FileInsertion::FileInsertion(EditBox &box, const QStringList &paths, BoxEditor::Selection at,
                             std::optional<Encoding> encoding)
    : QObject(&box)
    , m_box(box)
    , m_at(at)
{
    for (const QString &path : paths)
        m_files.push_back(std::make_unique<FileReader>(path, encoding));
    m_box.setReadOnly(true);
    // Changes by others, such as text appended at the end, must not move m_insertionEnd, so only
    // those made under m_ownChange count. A block of 100 bytes put in at 40 sets it to 140.
    connect(&m_box, &EditBox::textChanged, this, [this](std::size_t changedAt, std::size_t, std::size_t added) {
        if (m_ownChange)
            m_insertionEnd = changedAt + added;
    });
    startProgress();
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, &FileInsertion::turn);
    m_nextTurn.start(0);
}

// Blocks on a file's threads where turn() would poll. It stops at an open question, which only the
// user can answer, so the insertion may still be unfinished on return.
void FileInsertion::finishNow()
{
    while (!m_ended && !m_asking) {
        if (waiting())
            m_files[m_current]->wait();
        if (!step())
            return;
    }
}

void FileInsertion::hurry()
{
    // Remembered so that the progress dialog made anew after a question also shows at once.
    m_hurried = true;
    if (m_progress)
        m_progress->show();
}

void FileInsertion::turn()
{
    QElapsedTimer slice;
    slice.start();
    do {
        if (waiting()) {
            showProgress();
            m_nextTurn.start(WorkerPoll);
            return;
        }
        // No timer is started here: the insertion has ended, or it waits for an answer that starts
        // the timer again. The object still exists, as end() only schedules its deletion.
        if (!step())
            return;
    } while (!slice.hasExpired(SteppedInsertion::TurnBudget.count()));
    showProgress();
    m_nextTurn.start(0);
}

// True means that another step can follow; false that the insertion has ended or a question is
// open.
bool FileInsertion::step()
{
    return m_detecting ? detectStep() : insertStep();
}

bool FileInsertion::waiting() const
{
    return m_detecting && m_current < m_files.size() && m_files[m_current]->waiting();
}

bool FileInsertion::detectStep()
{
    if (m_current == m_files.size()) {
        // Every encoding is known: the texts go in at the place asked for, wherever the caret
        // went meanwhile. Nothing but the runs' appends at the end changed the box since.
        m_detecting = false;
        m_current = 0;
        // Saved before the first text goes in, for withdraw() to put back.
        m_memoryBefore = FileMemory::Of(m_box).state();
        m_box.setSelection(m_at.anchor, m_at.position);
        m_insertion = &m_box.startInsertion();
        // Both start at the selection's start, so that an empty file gets an empty range there.
        m_fileStart = m_insertionEnd = m_at.start();
        return true;
    }
    FileReader &file = *m_files[m_current];
    if (!file.detectSome())
        return true;
    if (file.refused()) {
        refuse(file);
        return false;
    }
    if (file.asks()) {
        ask(file);
        return false;
    }
    ++m_current;
    return true;
}

bool FileInsertion::insertStep()
{
    if (m_current == m_files.size()) {
        finishInserting();
        return false;
    }
    FileReader &file = *m_files[m_current];
    if (std::optional<TextBuffer::Span> stored = file.takeStoredText()) {
        put(std::move(*stored));
    } else {
        m_text.clear();
        file.readSome(m_text);
        // Reading can still fail after earlier blocks went in, so these are taken back before the
        // user is told.
        if (file.refused()) {
            withdraw();
            refuse(file);
            return false;
        }
        // Each block is one step, inserted as it is read: the file is never held beside the box.
        if (!m_text.empty())
            put(std::move(m_text));
    }
    // Each file starts where the one before ended: 30 bytes put in at 10 give the range from 10 to
    // 40, and the next file starts at 40.
    if (file.atEnd()) {
        m_lastFile = {m_fileStart, m_insertionEnd};
        m_fileStart = m_insertionEnd;
        ++m_current;
    }
    return true;
}

// Takes either a stored span or a block just read. finish() is called while m_ownChange is set, so
// that the changes it signals still move m_insertionEnd.
template<typename Text>
void FileInsertion::put(Text text)
{
    if (!m_insertion)
        return;
    m_ownChange = true;
    m_insertion->addInBoxForm(std::move(text));
    m_insertion->finish();
    m_ownChange = false;
    m_inserted = true;
}

// The handlers may hold file by reference because m_files owns each reader through a pointer and
// is not changed after the constructor. m_asking keeps finishNow() from going on meanwhile.
void FileInsertion::ask(FileReader &file)
{
    m_asking = true;
    m_nextTurn.stop();
    // The question stands alone, without the progress behind it.
    delete m_progress.data();
    auto *question = new EncodingQuestion(m_box, file.path(), file.likely());
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    connect(question, &QDialog::accepted, this, [this, question, &file] {
        file.choose(question->chosen());
        m_asking = false;
        // detectStep() returned before its own increment, so the answered file is passed here.
        ++m_current;
        startProgress();
        m_nextTurn.start(0);
    });
    // Nothing is withdrawn, as questions come up only in the first pass, before any text goes in.
    connect(question, &QDialog::rejected, this, [this] { end(false); });
    question->open();
}

void FileInsertion::startProgress()
{
    m_progress = new QProgressDialog(&m_box);
    m_progress->setWindowTitle(u"读入文件"_s);
    m_progress->setCancelButtonText(u"取消"_s);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(1000);
    // Reaching the maximum must neither reset nor close the dialog; ask() and end() remove it.
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    m_progress->setRange(0, ProgressSteps);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, this, &FileInsertion::cancel);
    if (m_hurried)
        m_progress->show();
}

void FileInsertion::showProgress()
{
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    for (const auto &file : m_files) {
        done += file->progress();
        total += file->progressTotal();
    }
    if (!m_progress)
        return;
    if (m_current < m_files.size())
        m_progress->setLabelText(u"正在读入“%1”…"_s.arg(QFileInfo(m_files[m_current]->path()).fileName()));
    // 300 of 1200 done gives 250 of the 1000 steps. A total of 0 shows as 0 and avoids the
    // division.
    m_progress->setValue(total > 0 ? int(done * ProgressSteps / total) : 0);
}

void FileInsertion::refuse(const FileReader &file)
{
    QString why = file.refusal();
    // The files that went in before it were taken back with it.
    if (m_files.size() > 1)
        why += u"\n\n一起拖入的 %1 个文件都没有读入。"_s.arg(m_files.size());
    ReportFileProblem(m_box, u"读入"_s, file.path(), why);
    end(false);
}

// Closes the insertion before undoing it, and relies on its blocks forming a single undo step. If
// nothing went in it stops early, since undo() would then take back an edit made before.
// Discarding the redo keeps the withdrawn text from being brought back.
void FileInsertion::withdraw()
{
    if (m_insertion) {
        m_insertion->end();
        m_insertion->finish();
    }
    if (!m_inserted)
        return;
    m_box.undo();
    m_box.discardRedo();
    FileMemory::Of(m_box).restore(m_memoryBefore);
}

void FileInsertion::cancel()
{
    withdraw();
    end(false);
}

void FileInsertion::finishInserting()
{
    if (m_insertion)
        m_insertion->end();
    // Empty files in place of a selection: the selection goes.
    if (!m_inserted && m_at.start() != m_at.end()) {
        m_ownChange = true;
        m_box.replace(m_at.start(), m_at.end(), {}, EditHistory::Kind::Single);
        m_ownChange = false;
    }
    // The box counts as the file itself only when a single file went in and its range covers the
    // whole text.
    const bool textIsTheFile = m_files.size() == 1 && m_lastFile.from() == 0 && m_lastFile.to() == m_box.text().size();
    // With several files, the last one's path, range and form are remembered.
    FileMemory::Of(m_box).read(m_files.back()->path(), m_lastFile, m_files.back()->form(), textIsTheFile);
    end(true);
}

// m_ended is set first, so that Of() no longer finds this object. The box is writable before ended
// is emitted, so receivers can edit it, and deletion is deferred because turn() or finishNow() may
// still be running on this object.
void FileInsertion::end(bool inserted)
{
    m_ended = true;
    m_nextTurn.stop();
    m_box.setReadOnly(false);
    delete m_progress.data();
    emit ended(inserted);
    deleteLater();
}

void FinishFileInsertion(EditBox &box)
{
    if (FileInsertion *insertion = FileInsertion::Of(box))
        insertion->finishNow();
}
