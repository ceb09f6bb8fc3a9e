#pragma once

#include "textbuffer.h"

#include <QMimeData>

#include <string>

// A box's selected text on the clipboard or in a drag: plain text only, with the box's line
// breaks as LF. It holds the text as a span of the box's buffer, and makes bytes of it only when
// a paste asks: selecting all of a box of megabytes, which offers the selection to other
// programs at once, costs nothing until one of them takes it. Qt's own box built a rich-text
// fragment of the selection, and HTML and OpenDocument of it at the first request from another
// program: seconds for a few megabytes.
class BoxMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit BoxMimeData(TextBuffer::Span text);

    // The text as a box holds it, CR LF between lines: what a paste into a box takes.
    std::string boxText() const;

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    const TextBuffer::Span m_text;
    mutable QByteArray m_plainText; // made at the first request
};
