#pragma once

#include "crlfbreaks.h"
#include "decoder.h"
#include "detection.h"
#include "encodingdetector.h"
#include "fileform.h"
#include "openedfile.h"
#include "parallelfileread.h"
#include "textbuffer.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Reads one file's text for a box, in bounded blocks, so that a file of any size goes in while
// the window keeps turning and is never held beside the box's copy of it.
//
// The file is opened once (OpenedFile) and read twice. First its encoding is found: the one the
// user chose, or the detector's (EncodingDetector: fed until it knows, which for a UTF-8 file
// is its end); the detector may leave the choice to the user among the likely encodings, and
// the reading waits for it. Then the file is read from its start and decoded, each block's text
// given whole in the box's form (boxform.h), so that it goes into the box as it is.
//
// A file that its head leaves to be UTF-8 or not is read once instead, on every core
// (ParallelFileRead): the check that it is UTF-8 to its end fills the box's stores as it goes,
// and they are the text once it is; if it is not, they are dropped and the detector goes on
// with its judgement. The window keeps turning meanwhile (waiting()). A binary
// file, bytes that the encoding does not have, and a file that changed since it was opened end
// the reading with a refusal that says why (and where: the line).
class FileReader
{
public:
    // With an encoding, the file is read in it; without, its encoding is detected.
    FileReader(QString path, std::optional<Encoding> encoding);

    const QString &path() const { return m_path; }

    // Opens the file, then feeds the detector the next block; true once the encoding is known,
    // a question, or the file refused.
    bool detectSome();
    // The detection is being done on other threads: detectSome() has nothing to do until it ends.
    bool waiting() const;
    // Until it ends.
    void wait();
    // The detector leaves the choice to the user, among these, best first.
    bool asks() const { return m_stage == Stage::Asking; }
    const std::vector<LikelyEncoding> &likely() const { return m_likely; }
    // The user's answer.
    void choose(Encoding encoding);

    // Once the encoding is known: the next block's text, in the box's form, appended to text;
    // after the last block, nothing more.
    void readSome(std::string &text);
    // Instead, when the detection read the text already: all of it at once, in the box's stores.
    std::optional<TextBuffer::Span> takeStoredText();
    bool atEnd() const { return m_stage == Stage::Done || m_stage == Stage::Refused; }

    bool refused() const { return m_stage == Stage::Refused; }
    // Why, in words for the user.
    const QString &refusal() const { return m_refusal; }

    // How far the detection and the read have come, out of twice the file's size.
    std::uint64_t progress() const;
    std::uint64_t progressTotal() const { return m_file ? 2 * m_file->size() : 0; }

    // Once read to the end: the form it was in (encoding, mark, the line breaks it mostly has).
    FileForm form() const;

private:
    enum class Stage { Unopened, Detecting, Checking, Asking, Decided, Stored, Reading, Done, Refused };

    void decided(const Detection &detection);
    void checked();
    // The next block of the file into m_block, from offset; false at the end or on a refusal.
    bool readBlock(std::uint64_t offset, std::size_t length);
    void finishReading(std::string &text);
    void refuse(const QString &reason);

    const QString m_path;
    std::unique_ptr<OpenedFile> m_file;
    Stage m_stage = Stage::Unopened;
    QString m_refusal;
    std::optional<Encoding> m_encoding;
    std::optional<EncodingDetector> m_detector;
    std::vector<LikelyEncoding> m_likely;
    std::uint64_t m_detected = 0; // bytes fed to the detector
    std::optional<Decoder> m_decoder;
    CrLfBreaks m_breaks;
    std::uint64_t m_read = 0; // bytes decoded
    bool m_marked = false;
    std::string m_block;
    std::string m_decoded;
    // After m_file, which it reads: it ends first.
    std::unique_ptr<ParallelFileRead> m_parallel;
    TextBuffer::Span m_stored;
};
