#include "boxfiles.h"

#include "editbox.h"
#include "filedialogfolder.h"
#include "filedialogs.h"
#include "fileinsertion.h"
#include "filememory.h"
#include "fileproblem.h"
#include "savetextfile.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace {

// The local files that a drag carries, in its order; none when it carries anything else too.
QStringList LocalFilesOf(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

class BoxFiles : public QObject
{
public:
    explicit BoxFiles(EditBox &box)
        : QObject(&box)
        , m_box(box)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ContextMenu:
            showMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            return fileKey(static_cast<QKeyEvent *>(event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return acceptFiles(static_cast<QDropEvent *>(event));
        case QEvent::Drop:
            return dropFiles(static_cast<QDropEvent *>(event));
        default:
            return false;
        }
    }

private:
    // Ctrl+O and Ctrl+S open the menu's dialogs.
    bool fileKey(QKeyEvent *key)
    {
        const bool open = key->matches(QKeySequence::Open);
        if (!open && !key->matches(QKeySequence::Save))
            return false;
        // Claimed before any shortcut of the window's can take it.
        key->accept();
        if (key->type() == QEvent::KeyPress) {
            if (!open)
                chooseFileToSave();
            else if (!m_box.isReadOnly())
                chooseFileToOpen();
        }
        return true;
    }

    bool acceptFiles(QDropEvent *drop) const
    {
        if (LocalFilesOf(drop->mimeData()).isEmpty())
            return false;
        // Files go in as copies, whatever the drag offered: a move would let the source delete
        // them. While files are going in already, no more are taken.
        if (m_box.isReadOnly() || !(drop->possibleActions() & Qt::CopyAction)) {
            drop->ignore();
        } else {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        }
        return true;
    }

    bool dropFiles(QDropEvent *drop)
    {
        if (!acceptFiles(drop))
            return false;
        if (drop->isAccepted()) {
            const QStringList paths = LocalFilesOf(drop->mimeData());
            RememberFileFolder(paths.back());
            const std::size_t at = m_box.offsetAt(drop->position().toPoint());
            FileInsertion::Start(m_box, paths, {at, at});
        }
        return true;
    }

    void showMenu(QPoint at)
    {
        // The menu's entries act on the whole text, a paste still going in included.
        m_box.finishInsertion();
        QMenu *menu = m_box.createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        menu->addAction(u"打开文件…"_s, QKeySequence::Open, this, &BoxFiles::chooseFileToOpen)
            ->setEnabled(!m_box.isReadOnly());
        addReadAgain(*menu);
        menu->addAction(u"另存为…"_s, QKeySequence::Save, this, &BoxFiles::chooseFileToSave);
        menu->popup(at);
    }

    // The box's last file read again in another encoding, in place of what it put in, while that
    // is still there as it was; the encoding it was read in is checked.
    void addReadAgain(QMenu &menu)
    {
        QMenu *encodings = menu.addMenu(u"重新以…编码读入"_s);
        const std::optional<FileMemory::LastFile> file = FileMemory::Of(m_box).lastFile();
        encodings->setEnabled(file && !m_box.isReadOnly());
        if (!file)
            return;
        for (const EncodingInfo &info : Encodings()) {
            QAction *action = encodings->addAction(QString::fromUtf8(info.label));
            action->setCheckable(true);
            action->setChecked(info.encoding == file->form.encoding);
            connect(action, &QAction::triggered, this, [this, file, encoding = info.encoding] {
                FileInsertion::Start(m_box, {file->path}, {file->range.from(), file->range.to()}, encoding);
            });
        }
    }

    void chooseFileToOpen()
    {
        ChooseFileToOpen(m_box, [this](const QString &path, std::optional<Encoding> encoding) {
            FileInsertion::Start(m_box, {path}, m_box.selection(), encoding);
        });
    }

    void chooseFileToSave()
    {
        // A file still going in is finished first, its progress shown, so that the whole text is
        // saved; the dialog comes once it is in, and not if it was refused or cancelled.
        if (FileInsertion *insertion = FileInsertion::Of(m_box)) {
            insertion->hurry();
            if (!m_saveWaits) {
                m_saveWaits = true;
                connect(
                    insertion, &FileInsertion::ended, this,
                    [this](bool inserted) {
                        m_saveWaits = false;
                        if (inserted)
                            chooseFileToSave();
                    },
                    Qt::SingleShotConnection);
            }
            return;
        }
        ChooseFileToSave(m_box, FileMemory::Of(m_box).saveForm(),
                         [this](const QString &path, const FileForm &form) { save(path, form); });
    }

    void save(const QString &path, const FileForm &form)
    {
        m_box.finishInsertion();
        const QString why = SaveTextFile(m_box.text(), path, form);
        if (why.isEmpty())
            FileMemory::Of(m_box).saved(form);
        else
            ReportFileProblem(m_box, u"保存"_s, path, why);
    }

    EditBox &m_box;
    bool m_saveWaits = false; // for a file still going in
};

} // namespace

void LetFilesInAndOut(EditBox &box)
{
    new BoxFiles(box);
}
