#include "boxfiles.h"

#include "editbox.h"
#include "fileinsertion.h"
#include "fileproblem.h"
#include "textfilesave.h"

#include <QContextMenuEvent>
#include <QFileDialog>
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

// The file dialogs are Qt's own, not the desktop's: the same in Chinese on every desktop.
QFileDialog *MakeFileDialog(EditBox &box, const QString &title)
{
    auto *dialog = new QFileDialog(&box, title);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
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
            const std::size_t at = m_box.offsetAt(drop->position().toPoint());
            FileInsertion::Start(m_box, LocalFilesOf(drop->mimeData()), {at, at});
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
        menu->addAction(u"另存为…"_s, QKeySequence::Save, this, &BoxFiles::chooseFileToSave);
        menu->popup(at);
    }

    void chooseFileToOpen()
    {
        QFileDialog *dialog = MakeFileDialog(m_box, u"打开文件"_s);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilters({u"文本文件 (*.txt *.csv *.log)"_s, u"所有文件 (*)"_s});
        connect(dialog, &QFileDialog::fileSelected, this,
                [this](const QString &path) { FileInsertion::Start(m_box, {path}, m_box.selection()); });
        dialog->open();
    }

    void chooseFileToSave()
    {
        QFileDialog *dialog = MakeFileDialog(m_box, u"另存为"_s);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(u"txt"_s);
        QStringList fileTypes;
        for (const SaveForm &form : SaveForms())
            fileTypes.append(form.fileType);
        dialog->setNameFilters(fileTypes);
        connect(dialog, &QFileDialog::fileSelected, this, [this, dialog](const QString &path) {
            const auto &forms = SaveForms();
            const auto form = std::find_if(forms.begin(), forms.end(), [&](const SaveForm &candidate) {
                return candidate.fileType == dialog->selectedNameFilter();
            });
            save(path, form == forms.end() ? forms.front() : *form);
        });
        dialog->open();
    }

    void save(const QString &path, const SaveForm &form)
    {
        m_box.finishInsertion();
        const QString why = SaveBoxText(m_box.text(), path, form);
        if (!why.isEmpty())
            ReportFileProblem(m_box, u"保存"_s, path, why);
    }

    EditBox &m_box;
};

} // namespace

void LetFilesInAndOut(EditBox &box)
{
    new BoxFiles(box);
}
