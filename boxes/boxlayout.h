#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

class QPaintDevice;
class TextBuffer;
struct TextChange;

// The layout of a box's text for display, made only where it is needed: for the rows shown and
// around the caret. Each line (the text between two line breaks) is laid out on its own with
// QTextLayout, as Qt's plain text box lays out its blocks, and kept until a change reaches it
// or it has not been used for long. Nothing here knows, or ever needs, the height of the whole
// wrapped text: rows are found by stepping from a row to its neighbours.
//
// A line of more than LongLine bytes is cut into segments of SegmentBytes at character
// boundaries, each laid out alone, so that a line of megabytes costs only the segments around
// what is shown. Each segment starts a row of its own: where a segment ends, the wrap differs
// from one layout of the whole line.
//
// Places are byte offsets in the text; x is counted from the start of the rows.
class BoxLayout
{
public:
    static constexpr std::size_t SegmentBytes = 8192;
    static constexpr std::size_t LongLine = 2 * SegmentBytes;
    // A segment with a word longer than this, between two places where a line may break,
    // wraps anywhere instead of at word boundaries: Qt breaks a word wider than the box after
    // scanning to its end anew for each row, so that a word of n characters takes time of n
    // squared to lay out (8192 characters took about 20 ms, 256k characters 13 s).
    static constexpr qsizetype LongWord = 2048;

    // A stretch of one line, laid out.
    class Segment
    {
    public:
        Segment(std::size_t start, std::string bytes, bool endsLine, const QFont &font, QPaintDevice *device);

        std::size_t start() const { return m_start; }
        std::size_t end() const { return m_start + m_bytes.size(); }
        bool endsLine() const { return m_endsLine; }
        const QTextLayout &layout() const { return m_layout; }
        QTextLayout &layout() { return m_layout; }
        // The height of all its rows.
        qreal height() const { return m_height; }

        // The layout's place of a byte offset in [start(), end()], and back. A place inside the
        // input method's text shown here is that text's own place in the box.
        int position(std::size_t offset) const;
        std::size_t offset(int position) const;

        void showPreedit(int position, const QString &text, const QList<QTextLayout::FormatRange> &formats);
        void layOut(qreal lineWidth);

        int lastUse = 0;

    private:
        std::size_t m_start;
        std::string m_bytes;
        bool m_endsLine;
        bool m_ascii;
        int m_preeditAt = -1;
        int m_preeditLength = 0;
        QTextLayout m_layout;
        qreal m_height = 0;
    };

    // One row of the display: one line of a segment's layout.
    struct Row
    {
        std::size_t line = 0;
        std::size_t segment = 0;
        int index = 0;

        friend bool operator==(const Row &, const Row &) = default;
        friend bool operator<(const Row &a, const Row &b)
        {
            return std::tie(a.line, a.segment, a.index) < std::tie(b.line, b.segment, b.index);
        }
    };

    explicit BoxLayout(const TextBuffer &text);

    void setFont(const QFont &font);
    // The width that rows wrap at.
    void setLineWidth(qreal width);
    qreal lineWidth() const { return m_lineWidth; }
    void setPaintDevice(QPaintDevice *device);

    // An input method's text being composed, shown at a place of the text without being in it.
    void setPreedit(std::size_t at, const QString &text, const QList<QTextLayout::FormatRange> &formats);
    void clearPreedit();

    // After a change of the text: the layouts that it reached are made anew when next needed.
    void forget(const TextChange &change);
    void forgetAll();
    // Lets go of layouts not used for a while. Segments handed out before may be gone after it.
    void trim();

    std::size_t segmentCount(std::size_t line) const;
    Segment &segment(std::size_t line, std::size_t index);
    Segment &segment(const Row &row) { return segment(row.line, row.segment); }
    // The segment of a line that holds offset; at a segment's edge, the one that starts there.
    std::size_t segmentIndexOf(std::size_t line, std::size_t offset) const;

    QTextLine textLine(const Row &row) { return segment(row).layout().lineAt(row.index); }
    // The row that shows a caret at offset.
    Row rowOf(std::size_t offset);
    // The row of a place of a segment's layout.
    Row rowAt(std::size_t line, std::size_t segment, int position);
    std::optional<Row> below(const Row &row);
    std::optional<Row> above(const Row &row);
    Row lastRow();
    qreal height(const Row &row);
    std::size_t rowStart(const Row &row);
    std::size_t rowEnd(const Row &row);
    std::size_t offsetAt(const Row &row, qreal x);
    qreal xOf(const Row &row, std::size_t offset);

    // The caret's places next to offset, across line breaks, by grapheme or by word as Qt's
    // layouts step.
    std::size_t nextCursorPosition(std::size_t offset, QTextLayout::CursorMode mode);
    std::size_t previousCursorPosition(std::size_t offset, QTextLayout::CursorMode mode);
    // Where the word at offset begins and ends, as a double click selects it.
    std::size_t startOfWord(std::size_t offset);
    std::size_t endOfWord(std::size_t offset);

private:
    std::size_t boundary(std::size_t line, std::size_t index) const;

    const TextBuffer &m_text;
    QFont m_font;
    qreal m_lineWidth = 0;
    QPaintDevice *m_device = nullptr;
    struct Preedit
    {
        std::size_t at = 0;
        QString text;
        QList<QTextLayout::FormatRange> formats;
    };
    std::optional<Preedit> m_preedit;
    std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<Segment>> m_segments;
    int m_uses = 0;
};
