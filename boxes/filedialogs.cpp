/*
 * Builds the open and save dialogs on a common base, adds rows of choices to Qt's own grid, and
 * passes the result to the caller's function. Both calls return once the dialog is open; the
 * answer comes later through fileSelected, and a cancelled dialog never calls chosen. The combo
 * boxes are read at that moment; they are children of the dialog, which is also the connection's
 * context, so they live as long as the handler can run.
 */
#include "filedialogs.h"

#include "byteordermark.h"
#include "filedialogfolder.h"
#include "localefilecolumns.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

QFileDialog *MakeFileDialog(QWidget &parent, const QString &title)
{
    auto *dialog = new QFileDialog(&parent, title, FileDialogFolder());
    // AddChoice puts its rows in the dialog's widget layout, which a native dialog would not
    // offer.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setProxyModel(new LocaleFileColumns(dialog));
    return dialog;
}

// A row of the dialog's own grid under its file name and type, a label and a choice.
QComboBox *AddChoice(QFileDialog &dialog, const QString &label, const QString &name)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    auto *choice = new QComboBox(&dialog);
    choice->setObjectName(name);
    auto *caption = new QLabel(label, &dialog);
    // The buddy makes the label's & shortcut, such as Alt+E, move the focus to the choice.
    caption->setBuddy(choice);
    // Read once, before anything is added: the first addWidget raises the row count, and the label
    // and its choice must share a row.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(choice, row, 1);
    return choice;
}

QString LabelOf(Encoding encoding)
{
    return QString::fromUtf8(InfoOf(encoding).label);
}

// The encodings a text is saved in, in the table's order: each Unicode form with its mark and
// without, UTF-8 without first and the others with first, as files usually have them.
std::vector<FileForm> SaveEncodings()
{
    std::vector<FileForm> forms;
    for (const EncodingInfo &info : Encodings()) {
        // An encoding with no mark has only one form to offer.
        if (MarkOf(info.encoding).empty()) {
            forms.push_back({info.encoding, false});
        } else {
            const bool markFirst = info.encoding != Encoding::Utf8;
            forms.push_back({info.encoding, markFirst});
            forms.push_back({info.encoding, !markFirst});
        }
    }
    return forms;
}

} // namespace

void ChooseFileToOpen(QWidget &parent, std::function<void(const QString &path, std::optional<Encoding>)> chosen)
{
    QFileDialog *dialog = MakeFileDialog(parent, u"打开文件"_s);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({u"文本文件 (*.txt *.csv *.log)"_s, u"所有文件 (*)"_s});
    QComboBox *encodings = AddChoice(*dialog, u"编码(&E)："_s, u"encoding"_s);
    // This item carries no data, so currentData() is invalid for it and the handler passes
    // nullopt, meaning detection.
    encodings->addItem(u"自动检测"_s);
    for (const EncodingInfo &info : Encodings())
        encodings->addItem(LabelOf(info.encoding), int(info.encoding));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [encodings, chosen = std::move(chosen)](const QString &path) {
                         RememberFileFolder(path);
                         const QVariant encoding = encodings->currentData();
                         chosen(path, encoding.isValid() ? std::optional(Encoding(encoding.toInt())) : std::nullopt);
                     });
    dialog->open();
}

void ChooseFileToSave(QWidget &parent, const FileForm &proposed,
                      std::function<void(const QString &path, const FileForm &form)> chosen)
{
    QFileDialog *dialog = MakeFileDialog(parent, u"另存为"_s);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(u"txt"_s);
    dialog->setNameFilters({u"文本文件 (*.txt)"_s, u"所有文件 (*)"_s});
    QComboBox *encodings = AddChoice(*dialog, u"编码(&E)："_s, u"encoding"_s);
    // Items are added in the order of forms, and the handler keeps a copy, so that the selected
    // index still finds its form after this function has returned.
    const std::vector<FileForm> forms = SaveEncodings();
    for (const FileForm &form : forms) {
        encodings->addItem(form.marked ? u"%1，带 BOM"_s.arg(LabelOf(form.encoding)) : LabelOf(form.encoding));
        // Compared field by field, without the line break: these forms all carry the default CR
        // LF, so a whole comparison would never match a proposal with LF. If none matches, the
        // first item stays selected.
        if (form.encoding == proposed.encoding && form.marked == proposed.marked)
            encodings->setCurrentIndex(encodings->count() - 1);
    }
    QComboBox *lineBreaks = AddChoice(*dialog, u"换行符(&L)："_s, u"lineBreak"_s);
    // The order matters: index 0 is CR LF and index 1 is LF, both for the preselection and in the
    // handler.
    lineBreaks->addItem(u"CR LF（Windows）"_s);
    lineBreaks->addItem(u"LF（Linux、macOS）"_s);
    lineBreaks->setCurrentIndex(proposed.lineBreak == FileForm::LineBreak::Lf ? 1 : 0);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [encodings, lineBreaks, forms, chosen = std::move(chosen)](const QString &path) {
                         RememberFileFolder(path);
                         FileForm form = forms.at(std::size_t(encodings->currentIndex()));
                         // Replaces the default line break that the form got from SaveEncodings().
                         form.lineBreak
                             = lineBreaks->currentIndex() == 1 ? FileForm::LineBreak::Lf : FileForm::LineBreak::CrLf;
                         chosen(path, form);
                     });
    dialog->open();
}
