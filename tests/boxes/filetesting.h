#pragma once

#include "encoding.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string_view>

class EditBox;
class MainWindow;
class QFileDialog;
class QMenu;
class QAction;
class QDialog;

// What the suites of files in and out of the boxes share: files written and read back, drops as
// the platform delivers them, the box's menu, and the dialogs answered as a user answers them.

QByteArray Bytes(std::string_view bytes);
QString WriteFile(const QString &path, const QByteArray &bytes);
QByteArray ReadFile(const QString &path);

// A drop as Qt delivers one from the platform: the drag enters the box, moves in it and drops
// there. As file managers drag files, text may come with them.
void Drop(EditBox &box, const QStringList &paths, QPoint at, const QString &text = {});
QPoint Middle(const EditBox &box);

// While files go in the box takes no input; once it does again they are in, or were refused.
bool Settled(const EditBox &box);

// A dialog that a box opens as its child, once it is there. A save asked for while a big file
// goes in opens only once the file is in: 3.5 s under ThreadSanitizer on an idle machine, over
// 10 s with the sanitizers' suites beside it.
template<typename Widget>
Widget *WaitForChild(const QObject &parent)
{
    Widget *found = nullptr;
    return QTest::qWaitFor(
               [&] { return (found = parent.findChild<Widget *>(QString(), Qt::FindDirectChildrenOnly)) != nullptr; },
               60000)
               ? found
               : nullptr;
}

// Ctrl+S pressed in the box as a user presses it: the box has the focus and the key goes in
// through the window.
void SendCtrlS(const MainWindow &window, EditBox &box);

// The box's menu, opened as a right click opens it; null if it does not show.
QMenu *OpenMenu(EditBox &box);
// The menu's entry with that text, null if none.
QAction *Entry(const QMenu &menu, const QString &text);

// Answers a file dialog as a user would once it shows: the file's name typed into its name
// field, then its 打开 or 保存 button.
void Answer(QFileDialog &dialog, const QString &path);
// Answers yes when the dialog asks whether to replace a file.
void ConfirmReplacing(QFileDialog &dialog);
// Picks an entry of one of the dialog's own rows (objectName "encoding" or "lineBreak").
void Pick(QFileDialog &dialog, const QString &row, const QString &entry);
QString Picked(const QFileDialog &dialog, const QString &row);

// The encodings that the question about a file's encoding offers, by their names, in its order.
QStringList Offered(const QDialog &question);
// Answers it as a user would: the encoding of that name selected and 确定, or 取消 for none.
void AnswerQuestion(QDialog &question, const QString &label);

// The encoding's name in the boxes' menus and dialogs.
QString LabelOf(Encoding encoding);
