#pragma once

#include "encoding.h"
#include "fileform.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The boxes' file dialogs, window-modal on parent: Qt's own, not the desktop's, so that they are
// the same and Chinese on every desktop, starting in FileDialogFolder(), with the encoding (and
// for a save the line breaks) in rows of their own under the file's name.

// 打开文件: the file chosen and the encoding that the user chose for it, or none to detect it
// (自动检测, the first).
void ChooseFileToOpen(QWidget &parent, std::function<void(const QString &path, std::optional<Encoding>)> chosen);

// 另存为: the file chosen and the form to write it in, proposed selected first.
void ChooseFileToSave(QWidget &parent, const FileForm &proposed,
                      std::function<void(const QString &path, const FileForm &form)> chosen);
