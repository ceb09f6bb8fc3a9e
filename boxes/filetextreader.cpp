#include "filetextreader.h"

#include "steppedinsertion.h"

#include <QFileInfo>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// A block of the check: decoding a mebibyte of UTF-8 takes about a millisecond.
constexpr qint64 CheckBlock = qint64{1} << 20;
// A block of the read is one step of the box's insertion: a byte decodes to at most one and a
// half bytes of UTF-8 (two of UTF-16 or GB18030 to a character of three), and a CR held back
// from the block before may come first.
constexpr qint64 ReadBlock = qint64(SteppedInsertion::StepBytes / 2);

QString Undecodable()
{
    return u"其中有无法识别的字节：它不是 UTF-8、UTF-16（带字节顺序标记）或 GB18030（GBK）编码的文本。"_s;
}

QString Changed()
{
    return u"文件在读入时被改动了。"_s;
}

} // namespace

FileTextReader::FileTextReader(QString path)
    : m_path(std::move(path))
    , m_file(m_path)
{
}

bool FileTextReader::checkSome()
{
    if (m_stage == Stage::Unopened) {
        if (!open())
            return true;
        char head[3];
        const qint64 headLength = m_file.peek(head, sizeof head);
        if (const auto mark = ByteOrderMarkOf(QByteArrayView(head, std::max<qint64>(headLength, 0)))) {
            m_encoding = mark->encoding;
            m_markLength = mark->length;
        }
        startDecoding();
        m_stage = Stage::Checking;
    }
    if (m_stage != Stage::Checking)
        return true;

    if (!readBlock(CheckBlock)) {
        if (m_stage == Stage::Refused)
            return true;
        if (endsWhole()) {
            m_file.close();
            m_stage = Stage::Checked;
        } else if (!tryTheNextEncoding()) {
            refuse(Undecodable());
        }
        return m_stage != Stage::Checking;
    }
    if (holdsNul()) {
        refuse(u"这是二进制文件，不是文本。"_s);
        return true;
    }
    m_checkOutput.resize(m_decoder->requiredSpace(qsizetype(m_block.size())));
    m_decoder->appendToBuffer(m_checkOutput.data(), QByteArrayView(m_block.data(), qsizetype(m_block.size())));
    if (m_decoder->hasError() && !tryTheNextEncoding())
        refuse(Undecodable());
    return m_stage != Stage::Checking;
}

QString FileTextReader::readSome()
{
    if (m_stage == Stage::Checked) {
        if (!open())
            return {};
        startDecoding();
        m_stage = Stage::Reading;
    }
    if (m_stage != Stage::Reading)
        return {};

    QString text;
    if (std::exchange(m_heldCr, false))
        text.append(u'\r');
    if (!readBlock(ReadBlock)) {
        if (m_stage == Stage::Refused)
            return {};
        if (!endsWhole()) {
            refuse(Changed());
            return {};
        }
        m_file.close();
        m_stage = Stage::Done;
        return text;
    }
    text.append(m_decoder->decode(QByteArrayView(m_block.data(), qsizetype(m_block.size()))));
    if (holdsNul() || m_decoder->hasError()) {
        refuse(Changed());
        return {};
    }
    if (text.endsWith(u'\r')) {
        text.chop(1);
        m_heldCr = true;
    }
    return text;
}

qint64 FileTextReader::progress() const
{
    const bool checked = m_stage == Stage::Checked || m_stage == Stage::Reading || m_stage == Stage::Done;
    return (checked ? m_size : 0) + std::min(m_decoded + m_markLength, m_size);
}

bool FileTextReader::open()
{
    const QFileInfo info(m_path);
    if (!info.exists()) {
        refuse(u"文件已不存在。"_s);
        return false;
    }
    if (info.isDir()) {
        refuse(u"这是文件夹，不是文件。"_s);
        return false;
    }
    // A pipe or a device could block the window on its first read, or never end.
    if (!info.isFile()) {
        refuse(u"这不是普通文件。"_s);
        return false;
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        refuse(m_file.exists() ? u"无法读取（%1）。"_s.arg(m_file.errorString()) : u"文件已不存在。"_s);
        return false;
    }
    m_size = m_file.size();
    return true;
}

void FileTextReader::startDecoding()
{
    m_file.seek(m_markLength);
    // Stateful, so that a character may be split between two blocks; a mark is kept, since the
    // one found was skipped and a second is a character of the text.
    m_decoder.emplace(EncodingName(m_encoding), QStringConverter::Flag::ConvertInitialBom);
    m_decoded = 0;
}

bool FileTextReader::tryTheNextEncoding()
{
    if (m_markLength != 0 || m_encoding != TextEncoding::Utf8)
        return false;
    m_encoding = TextEncoding::Gb18030;
    startDecoding();
    return true;
}

bool FileTextReader::readBlock(qint64 length)
{
    m_block.resize(std::size_t(length));
    const qint64 read = m_file.read(m_block.data(), length);
    if (read < 0) {
        refuse(u"读取时出错（%1）。"_s.arg(m_file.errorString()));
        return false;
    }
    m_block.resize(std::size_t(read));
    m_decoded += read;
    return read > 0;
}

bool FileTextReader::holdsNul() const
{
    return m_markLength == 0 && std::memchr(m_block.data(), 0, m_block.size()) != nullptr;
}

bool FileTextReader::endsWhole()
{
    if (m_encoding == TextEncoding::Utf16LE || m_encoding == TextEncoding::Utf16BE)
        return m_decoded % 2 == 0;
    // A character left open at the end makes the line break after it invalid.
    m_checkOutput.resize(m_decoder->requiredSpace(1));
    m_decoder->appendToBuffer(m_checkOutput.data(), "\n");
    return !m_decoder->hasError();
}

void FileTextReader::refuse(const QString &reason)
{
    m_file.close();
    m_refusal = reason;
    m_stage = Stage::Refused;
}
