#include "textfilesave.h"

#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>

using namespace Qt::StringLiterals;

const std::vector<SaveForm> &SaveForms()
{
    static const std::vector<SaveForm> forms{
        {u"UTF-8 文本，CR LF 换行 (*.txt)"_s, TextEncoding::Utf8, u"\r\n"_s},
        {u"UTF-8 文本，LF 换行 (*.txt)"_s, TextEncoding::Utf8, u"\n"_s},
        {u"GB18030 文本，CR LF 换行 (*.txt)"_s, TextEncoding::Gb18030, u"\r\n"_s},
        {u"GB18030 文本，LF 换行 (*.txt)"_s, TextEncoding::Gb18030, u"\n"_s},
    };
    return forms;
}

QString SaveBoxText(const TextBuffer &text, const QString &path, const SaveForm &form)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return u"无法在那里写入文件（%1）。"_s.arg(file.errorString());

    // Written piece by piece, so that a big box is never held a second time whole. A piece ends
    // on a character and never between the CR and the LF of a line break.
    constexpr std::size_t Piece = std::size_t{64} * 1024;
    const bool asItIs = form.encoding == TextEncoding::Utf8 && form.lineBreak == u"\r\n"_s;
    QStringEncoder encoder(EncodingName(form.encoding));
    std::string piece;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.size(), at + Piece);
        while (end < text.size() && ((static_cast<unsigned char>(text.at(end)) & 0xC0) == 0x80 || text.at(end) == '\n'))
            --end;
        piece.clear();
        text.read(at, end, piece);
        at = end;
        QByteArray bytes;
        if (asItIs) {
            bytes = QByteArray::fromRawData(piece.data(), qsizetype(piece.size()));
        } else {
            const QString lines
                = QString::fromUtf8(piece.data(), qsizetype(piece.size())).replace(u"\r\n"_s, form.lineBreak);
            bytes = encoder.encode(lines);
        }
        if (file.write(bytes) != bytes.size())
            return u"写入时出错（%1）。"_s.arg(file.errorString());
    }
    if (!file.commit())
        return u"写入时出错（%1）。"_s.arg(file.errorString());
    return {};
}
