#include "boxmimedata.h"

#include "boxform.h"

using namespace Qt::StringLiterals;

BoxMimeData::BoxMimeData(TextBuffer::Span text)
    : m_text(std::move(text))
{
}

std::string BoxMimeData::boxText() const
{
    std::string text;
    text.reserve(m_text.size());
    m_text.appendTo(text);
    return text;
}

QStringList BoxMimeData::formats() const
{
    return {u"text/plain"_s};
}

bool BoxMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == "text/plain"_L1;
}

// The UTF-8 bytes, which Qt gives other programs as they are and turns into a QString for a
// program of its own that asks for one.
QVariant BoxMimeData::retrieveData(const QString &mimeType, QMetaType) const
{
    if (!hasFormat(mimeType))
        return {};
    if (m_plainText.isNull() && !m_text.empty())
        m_plainText = QByteArray::fromStdString(WithLineFeeds(boxText()));
    return m_plainText;
}
