#include "boxtext.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <cstring>

QString BoxContent(const QPlainTextEdit &box)
{
    return box.document()->toRawText();
}

Text TextOfBoxContent(const QString &content)
{
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8; each becomes CR LF.
    const QByteArray utf8 = content.toUtf8();
    const char *in = utf8.constData();
    const char *const end = in + utf8.size();
    Text text;
    text.reserve(utf8.size());
    while (in < end) {
        const void *lead = std::memchr(in, '\xE2', end - in);
        const char *stop = lead ? static_cast<const char *>(lead) : end;
        text.append(in, stop);
        in = stop;
        if (in == end)
            break;
        if (end - in >= 3 && in[1] == '\x80' && (in[2] == '\xA8' || in[2] == '\xA9')) {
            text.append(LineBreak);
            in += 3;
        } else {
            text.push_back(*in++);
        }
    }
    return text;
}

void AppendToBox(QPlainTextEdit &box, std::string_view text)
{
    QTextDocument *document = box.document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    const bool undoEnabled = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    if (!text.empty())
        cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    document->setUndoRedoEnabled(undoEnabled);
    box.setTextCursor(cursor);
    box.ensureCursorVisible();
}
