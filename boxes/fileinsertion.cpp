#include "fileinsertion.h"

#include "editbox.h"
#include "fileproblem.h"
#include "steppedinsertion.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace {

constexpr int ProgressSteps = 1000;

} // namespace

void FileInsertion::Start(EditBox &box, const QStringList &paths, BoxEditor::Selection at)
{
    if (box.isReadOnly() || paths.isEmpty())
        return;
    new FileInsertion(box, paths, at);
}

FileInsertion::FileInsertion(EditBox &box, const QStringList &paths, BoxEditor::Selection at)
    : QObject(&box)
    , m_box(box)
    , m_at(at)
    , m_progress(new QProgressDialog(&box))
{
    for (const QString &path : paths)
        m_files.push_back(std::make_unique<FileTextReader>(path));
    m_box.setReadOnly(true);
    m_progress->setWindowTitle(u"读入文件"_s);
    m_progress->setCancelButtonText(u"取消"_s);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(1000);
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    m_progress->setRange(0, ProgressSteps);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, this, &FileInsertion::cancel);
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, &FileInsertion::turn);
    m_nextTurn.start();
}

void FileInsertion::finishNow()
{
    // An insertion that has ended lingers until its deletion comes round.
    while (!m_ended && step()) {
    }
}

void FileInsertion::turn()
{
    QElapsedTimer slice;
    slice.start();
    do {
        if (!step())
            return;
    } while (!slice.hasExpired(SteppedInsertion::TurnBudget.count()));
    showProgress();
    m_nextTurn.start();
}

bool FileInsertion::step()
{
    if (m_current == m_files.size()) {
        if (!m_checking) {
            if (m_insertion)
                m_insertion->end();
            end();
            return false;
        }
        // Everything is checked: the text goes in at the place asked for, wherever the caret
        // went meanwhile. Nothing but the runs' appends at the end changed the box since.
        m_checking = false;
        m_current = 0;
        m_box.setSelection(m_at.anchor, m_at.position);
        m_insertion = &m_box.startInsertion();
        return true;
    }
    FileTextReader &file = *m_files[m_current];
    if (m_checking) {
        if (file.checkSome()) {
            if (file.refused()) {
                refuse(file);
                return false;
            }
            ++m_current;
        }
        return true;
    }
    const QString piece = file.readSome();
    if (file.refused()) {
        withdraw();
        refuse(file);
        return false;
    }
    // Each piece is one step, inserted as it is read: the file is never held beside the box.
    if (m_insertion && !piece.isEmpty()) {
        const QByteArray utf8 = piece.toUtf8();
        m_insertion->add(std::string(utf8.constData(), std::size_t(utf8.size())));
        m_insertion->step();
        m_inserted = true;
    }
    if (file.atEnd())
        ++m_current;
    return true;
}

void FileInsertion::showProgress()
{
    qint64 done = 0;
    qint64 total = 0;
    for (const auto &file : m_files) {
        done += file->progress();
        total += file->progressTotal();
    }
    if (m_current < m_files.size())
        m_progress->setLabelText(u"正在读入“%1”…"_s.arg(QFileInfo(m_files[m_current]->path()).fileName()));
    m_progress->setValue(total > 0 ? int(done * ProgressSteps / total) : 0);
}

void FileInsertion::refuse(const FileTextReader &file)
{
    ReportFileProblem(m_box, u"读入"_s, file.path(), file.refusal());
    end();
}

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
}

void FileInsertion::cancel()
{
    withdraw();
    end();
}

void FileInsertion::end()
{
    m_ended = true;
    m_nextTurn.stop();
    m_box.setReadOnly(false);
    delete m_progress.data();
    deleteLater();
}

void FinishFileInsertion(EditBox &box)
{
    if (auto *insertion = box.findChild<FileInsertion *>(QString(), Qt::FindDirectChildrenOnly))
        insertion->finishNow();
}
