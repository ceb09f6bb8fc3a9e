#include "filereader.h"

#include "boxform.h"
#include "byteordermark.h"
#include "cores.h"

#include <new>

using namespace Qt::StringLiterals;

namespace {

// The detector's blocks: it reads a mebibyte of UTF-8 in about a millisecond.
constexpr std::size_t DetectionBlock = std::size_t{1} << 20;
// The read's blocks, each about a step of the box's insertion once decoded.
constexpr std::size_t ReadBlock = std::size_t{128} * 1024;

QString Name(Encoding encoding)
{
    return QString::fromUtf8(EncodingName(encoding));
}

QString WhyNotText(const TextProblem &problem, Encoding encoding)
{
    using Kind = TextProblem::Kind;
    const QString line = QString::number(problem.line);
    switch (problem.kind) {
    case Kind::InvalidSequence:
        return u"第 %1 行有 %2 编码中没有的字节（文件的第 %3 个字节起）。"_s.arg(line, Name(encoding),
                                                                                 QString::number(problem.offset + 1));
    case Kind::TruncatedCharacter:
        return u"文件在第 %1 行结束于一个不完整的 %2 字符中间。"_s.arg(line, Name(encoding));
    case Kind::NulCharacter:
        return u"这是二进制文件，不是文本：第 %1 行有 NUL 字符。"_s.arg(line);
    case Kind::ControlCharacters:
        return u"这是二进制文件，不是文本：其中有只在二进制数据里才有的控制字符。"_s;
    case Kind::Unencodable:
        break;
    }
    return u"其中有无法读入的字节。"_s;
}

} // namespace

FileReader::FileReader(QString path, std::optional<Encoding> encoding)
    : m_path(std::move(path))
    , m_encoding(encoding)
{
}

bool FileReader::detectSome()
{
    if (m_stage == Stage::Unopened) {
        m_file = std::make_unique<OpenedFile>(m_path);
        if (!m_file->problem().isEmpty()) {
            refuse(m_file->problem());
            return true;
        }
        if (m_encoding) {
            m_stage = Stage::Decided;
            return true;
        }
        m_detector.emplace();
        m_stage = Stage::Detecting;
    }
    if (m_stage == Stage::Checking) {
        if (!m_parallel->done())
            return false;
        checked();
        return m_stage != Stage::Detecting;
    }
    if (m_stage != Stage::Detecting)
        return true;
    const bool more = readBlock(m_detected, DetectionBlock);
    if (m_stage == Stage::Refused)
        return true;
    const bool first = m_detected == 0;
    m_detected += m_block.size();
    if (!more || m_detector->feed(m_block)) {
        decided(m_detector->finish());
    } else if (first && m_detected < m_file->size() && m_detector->awaitsUtf8Check()) {
        m_parallel
            = std::make_unique<ParallelFileRead>(*m_file, m_file->size(), ThreadsFor(m_file->size(), UsableCores()));
        m_stage = Stage::Checking;
        return false;
    }
    return m_stage != Stage::Detecting;
}

bool FileReader::waiting() const
{
    return m_stage == Stage::Checking && !m_parallel->done();
}

void FileReader::wait()
{
    if (m_stage == Stage::Checking)
        m_parallel->wait();
}

void FileReader::checked()
{
    m_parallel->wait();
    if (m_parallel->outOfMemory())
        throw std::bad_alloc();
    if (const QString why = m_parallel->readProblem(); !why.isEmpty()) {
        refuse(why);
        return;
    }
    if (const std::optional<TextProblem> problem = m_parallel->problem()) {
        m_parallel.reset();
        if (problem->kind == TextProblem::Kind::NulCharacter) {
            refuse(WhyNotText(*problem, Encoding::Utf8));
            return;
        }
        // Not UTF-8: the detector judges the rest as it would have once its own check failed.
        m_detector->notUtf8();
        m_stage = Stage::Detecting;
        return;
    }
    const Detection detection = m_detector->validUtf8();
    if (detection.outcome != Detection::Outcome::Decided) {
        m_parallel.reset();
        decided(detection);
        return;
    }
    if (!m_file->unchanged()) {
        refuse(m_file->problem());
        return;
    }
    m_detector.reset();
    m_encoding = Encoding::Utf8;
    m_breaks = CrLfBreaks(m_parallel->breaks());
    m_stored = m_parallel->text();
    m_parallel.reset();
    m_detected = m_read = m_file->size();
    m_stage = Stage::Stored;
}

std::optional<TextBuffer::Span> FileReader::takeStoredText()
{
    if (m_stage != Stage::Stored)
        return std::nullopt;
    m_stage = Stage::Done;
    return std::exchange(m_stored, {});
}

void FileReader::decided(const Detection &detection)
{
    m_detector.reset();
    switch (detection.outcome) {
    case Detection::Outcome::Decided:
        m_encoding = detection.encoding;
        m_stage = Stage::Decided;
        break;
    case Detection::Outcome::Ask:
        m_likely = detection.likely;
        m_stage = Stage::Asking;
        break;
    case Detection::Outcome::Binary:
        refuse(WhyNotText(detection.problem, Encoding::Utf8));
        break;
    }
}

void FileReader::choose(Encoding encoding)
{
    if (m_stage != Stage::Asking)
        return;
    m_encoding = encoding;
    m_stage = Stage::Decided;
}

void FileReader::readSome(std::string &text)
{
    if (m_stage == Stage::Decided) {
        m_decoder.emplace(*m_encoding);
        m_stage = Stage::Reading;
    }
    if (m_stage != Stage::Reading)
        return;
    if (!readBlock(m_read, ReadBlock)) {
        if (m_stage != Stage::Refused)
            finishReading(text);
        return;
    }
    if (m_read == 0)
        m_marked = !MarkOf(*m_encoding).empty() && m_block.starts_with(MarkOf(*m_encoding));
    m_read += m_block.size();
    m_decoded.clear();
    if (!m_decoder->decode(m_block, m_decoded)) {
        refuse(WhyNotText(*m_decoder->problem(), *m_encoding));
        return;
    }
    const std::size_t start = text.size();
    m_breaks.append(m_decoded, text);
    BreakAtSeparators(text, start);
}

void FileReader::finishReading(std::string &text)
{
    m_decoded.clear();
    if (!m_decoder->finish(m_decoded)) {
        refuse(WhyNotText(*m_decoder->problem(), *m_encoding));
        return;
    }
    if (!m_file->unchanged()) {
        refuse(m_file->problem());
        return;
    }
    const std::size_t start = text.size();
    m_breaks.append(m_decoded, text);
    m_breaks.finish(text);
    BreakAtSeparators(text, start);
    m_stage = Stage::Done;
}

bool FileReader::readBlock(std::uint64_t offset, std::size_t length)
{
    m_block.resize(length);
    m_block.resize(m_file->read(offset, m_block.data(), length));
    if (!m_file->problem().isEmpty())
        refuse(m_file->problem());
    return !m_block.empty();
}

std::uint64_t FileReader::progress() const
{
    // The one pass is both the detection and the read.
    if (m_stage == Stage::Checking)
        return 2 * m_parallel->progress();
    const bool detected = m_stage != Stage::Unopened && m_stage != Stage::Detecting;
    return (detected && m_file ? m_file->size() : m_detected) + m_read;
}

FileForm FileReader::form() const
{
    const CrLfBreaks::Counts &breaks = m_breaks.counts();
    return {m_encoding.value_or(Encoding::Utf8), m_marked,
            breaks.lf > breaks.crLf ? FileForm::LineBreak::Lf : FileForm::LineBreak::CrLf};
}

void FileReader::refuse(const QString &reason)
{
    // The reason may be the file's own.
    m_refusal = reason;
    m_parallel.reset();
    m_stored = {};
    m_file.reset();
    m_stage = Stage::Refused;
}
