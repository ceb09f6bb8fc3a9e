#pragma once

#include <QTranslator>

// Qt's own catalogue of its texts, as Debian ships it for Qt 6.4. Qt 6 asks for the names of the
// file dialogs' types ("Folder", "Drive", "Shortcut", "Unknown") under QAbstractFileIconProvider,
// a class that Qt 5 did not have; the catalogue still holds them where Qt 5 asked, under
// QFileDialog, so without this the dialogs' type column says "Folder" in a Chinese dialog. A text
// that the catalogue lacks under the new name is taken from the old one.
class QtCatalogue : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};
