#include "savetextfile.h"

#include "encoder.h"
#include "textbuffer.h"

#include <QSaveFile>

#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// Encoded and written a block at a time, so that a big box is never held a second time whole.
constexpr std::size_t Block = std::size_t{256} * 1024;

// Appends text with each CR LF as LF; a CR that ends the text waits in heldCr for the next.
void AppendWithLineFeeds(std::string_view text, bool &heldCr, std::string &out)
{
    if (heldCr && !text.empty()) {
        heldCr = false;
        if (text.front() != '\n')
            out += '\r';
    }
    while (!text.empty()) {
        const std::size_t cr = text.find('\r');
        if (cr == text.npos) {
            out.append(text);
            return;
        }
        out.append(text.substr(0, cr));
        if (cr + 1 == text.size()) {
            heldCr = true;
            return;
        }
        if (text[cr + 1] != '\n')
            out += '\r';
        text.remove_prefix(cr + 1);
    }
}

QString WhyNotEncoded(const TextProblem &problem, Encoding encoding)
{
    const QString name = QString::fromUtf8(EncodingName(encoding));
    if (problem.kind != TextProblem::Kind::Unencodable)
        return u"第 %1 行有无法用 %2 编码保存的内容。"_s.arg(problem.line).arg(name);
    const char32_t character = problem.character;
    return u"第 %1 行的“%2”无法用 %3 编码保存；请换一种编码（例如 UTF-8）再保存。"_s.arg(problem.line)
        .arg(QString::fromUcs4(&character, 1), name);
}

} // namespace

QString SaveTextFile(const TextBuffer &text, const QString &path, const FileForm &form)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return u"无法在那里写入文件（%1）。"_s.arg(file.errorString());

    Encoder encoder(form.encoding, form.marked ? Encoder::Mark::With : Encoder::Mark::Without);
    const bool lineFeeds = form.lineBreak == FileForm::LineBreak::Lf;
    bool heldCr = false;
    std::string lines;
    std::string bytes;
    QString why;
    const auto write = [&] {
        if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            why = u"写入时出错（%1）。"_s.arg(file.errorString());
        bytes.clear();
        return why.isEmpty();
    };
    text.visit(0, text.size(), [&](std::string_view piece) {
        for (std::size_t at = 0; at < piece.size(); at += Block) {
            std::string_view block = piece.substr(at, Block);
            if (lineFeeds) {
                lines.clear();
                AppendWithLineFeeds(block, heldCr, lines);
                block = lines;
            }
            if (!encoder.encode(block, bytes)) {
                why = WhyNotEncoded(*encoder.problem(), form.encoding);
                return false;
            }
            if (!write())
                return false;
        }
        return true;
    });
    if (!why.isEmpty())
        return why;
    if (heldCr)
        encoder.encode("\r", bytes);
    if (!encoder.finish(bytes))
        return WhyNotEncoded(*encoder.problem(), form.encoding);
    if (!write())
        return why;
    if (!file.commit())
        return u"写入时出错（%1）。"_s.arg(file.errorString());
    return {};
}
