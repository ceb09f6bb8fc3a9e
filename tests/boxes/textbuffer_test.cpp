#include "referencetextbuffer.h"
#include "textbuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every lookup of the buffer at every offset and line, against the reference's.
void ExpectSameEverywhere(const TextBuffer &buffer, const ReferenceTextBuffer &reference)
{
    ASSERT_EQ(buffer.size(), reference.size());
    ASSERT_EQ(buffer.text(), reference.text());
    const std::vector<std::size_t> starts = reference.lineStarts();
    ASSERT_EQ(buffer.lineCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(buffer.lineStart(line), starts[line]) << "line " << line;
        ASSERT_EQ(buffer.lineEnd(line), line + 1 < starts.size() ? starts[line + 1] - 2 : reference.size())
            << "line " << line;
    }
    std::size_t line = 0;
    for (std::size_t offset = 0; offset <= reference.size(); ++offset) {
        if (line + 1 < starts.size() && starts[line + 1] == offset)
            ++line;
        ASSERT_EQ(buffer.lineOf(offset), line) << "offset " << offset;
    }
}

struct Step
{
    enum Kind { Insert, Remove, Copy } kind;
    std::size_t at = 0;   // where Insert and Copy insert
    std::string bytes;    // what Insert inserts
    std::size_t from = 0; // what Remove removes and Copy takes as a span
    std::size_t to = 0;
};

Step Insert(std::size_t at, std::string bytes)
{
    return {Step::Insert, at, std::move(bytes)};
}

Step Remove(std::size_t from, std::size_t to)
{
    return {Step::Remove, 0, {}, from, to};
}

Step Copy(std::size_t from, std::size_t to, std::size_t at)
{
    return {Step::Copy, at, {}, from, to};
}

struct EdgeCase
{
    const char *name;
    std::vector<Step> steps;
    std::string text;
};

void PrintTo(const EdgeCase &c, std::ostream *out)
{
    *out << c.name;
}

class TextBufferEdgeTest : public testing::TestWithParam<EdgeCase>
{
};

} // namespace

// Each insertion of bytes goes into the store after the one before, so bytes inserted in an
// order other than the text's lie apart in their store: their seams are real piece boundaries,
// a CR LF among them.
TEST_P(TextBufferEdgeTest, LinesAreFoundWhereverPiecesMeet)
{
    const EdgeCase &c = GetParam();
    TextBuffer buffer;
    for (const Step &step : c.steps) {
        switch (step.kind) {
        case Step::Insert:
            buffer.insert(step.at, step.bytes);
            break;
        case Step::Remove:
            buffer.remove(step.from, step.to);
            break;
        case Step::Copy:
            buffer.insert(step.at, buffer.span(step.from, step.to));
            break;
        }
    }
    ReferenceTextBuffer reference;
    reference.insert(0, c.text);
    ExpectSameEverywhere(buffer, reference);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBufferEdgeTest,
    testing::Values(
        EdgeCase{"empty_text_is_one_empty_line", {}, ""},
        EdgeCase{"emptied_text", {Insert(0, "a\r\nb\r\n"), Remove(0, 6)}, ""},
        EdgeCase{"break_at_the_end_opens_a_last_line", {Insert(0, "a\r\n")}, "a\r\n"},
        EdgeCase{"only_breaks", {Insert(0, "\r\n\r\n\r\n")}, "\r\n\r\n\r\n"},
        EdgeCase{"lone_cr_and_lf_are_bytes", {Insert(0, "\r\r\n\n\r")}, "\r\r\n\n\r"},
        EdgeCase{"break_split_by_insertion_order", {Insert(0, "\nb"), Insert(0, "a\r")}, "a\r\nb"},
        EdgeCase{"break_made_by_a_removal", {Insert(0, "\r"), Insert(1, "xyz"), Insert(4, "\n"), Remove(1, 4)}, "\r\n"},
        EdgeCase{"break_undone_by_a_removal", {Insert(0, "\nb"), Insert(0, "a\r"), Remove(2, 3)}, "a\rb"},
        EdgeCase{"break_between_a_span_and_the_text", {Insert(0, "a\r\nb"), Insert(0, "x\r"), Copy(4, 6, 2)}, "x\r\nba\r\nb"},
        EdgeCase{"span_put_back_where_it_was", {Insert(0, "ab\r\ncd"), Copy(1, 5, 6), Remove(1, 5), Copy(2, 6, 1), Remove(6, 10)}, "ab\r\ncd"},
        EdgeCase{"span_of_the_whole_text_twice", {Insert(0, "1\r\n2"), Copy(0, 4, 4), Copy(0, 8, 0)}, "1\r\n21\r\n21\r\n21\r\n2"},
        EdgeCase{"multibyte_characters", {Insert(0, "中文\r\n"), Insert(3, "\r\n"), Insert(0, "字")}, "字中\r\n文\r\n"}),
    [](const testing::TestParamInfo<EdgeCase> &info) { return std::string(info.param.name); });
// clang-format on

// The undo history keeps spans after the text changed and after the box is gone.
TEST(TextBufferSpanTest, ASpanKeepsItsBytesThroughEditsAndBeyondItsBuffer)
{
    TextBuffer::Span span;
    {
        TextBuffer buffer;
        buffer.insert(0, "one\r\ntwo\r\nthree");
        span = buffer.span(3, 10);
        buffer.remove(0, buffer.size());
        buffer.insert(0, std::string(3 << 20, 'x'));
        buffer.insert(5, span);
        EXPECT_EQ(buffer.lineCount(), 3U);
    }
    std::string bytes;
    span.appendTo(bytes);
    EXPECT_EQ(bytes, "\r\ntwo\r\n");
    EXPECT_EQ(span.size(), 7U);
    EXPECT_TRUE(TextBuffer().span(0, 0).empty());
}

// A run takes the whole text as a span on the UI thread and copies it on its worker, while the
// box goes on: bytes added to the chunk the span reads from, the text removed and the span's
// last copy let go on the worker, which then frees the chunk.
TEST(TextBufferSpanTest, ASpanIsReadAndLetGoOnAnotherThreadWhileItsBufferChanges)
{
    TextBuffer buffer;
    buffer.insert(0, "one\r\ntwo\r\nthree");
    const std::string expected = buffer.text();
    std::string copied;
    std::atomic<bool> edited = false;
    std::thread worker([span = buffer.span(0, buffer.size()), &copied, &edited] {
        do {
            copied.clear();
            span.appendTo(copied);
        } while (!edited);
    });
    for (int i = 0; i < 1000; ++i) {
        buffer.insert(buffer.size(), "\r\nmore");
        buffer.insert(0, "x");
    }
    buffer.remove(0, buffer.size());
    edited = true;
    worker.join();
    EXPECT_EQ(copied, expected);
}

namespace {

struct Scenario
{
    const char *name;
    std::uint64_t seed;
    int steps;
    // What the text is made of: each insertion strings together these at random.
    std::vector<std::string> alphabet;
    // The longest insertion, now and then; most are a few bytes.
    std::size_t longest;
    // Above this size the text is cut down more often than it grows.
    std::size_t bound;
    // Out of a hundred steps, how many remove the whole text.
    int clearing;
};

void PrintTo(const Scenario &s, std::ostream *out)
{
    *out << s.name;
}

// Drives the buffer and the reference with the same random edits, as a box's users and its
// undo history would: bytes typed at a caret and pasted in steps, inserted and removed
// anywhere, spans taken and put back, now and then where they were taken from.
class Differential
{
public:
    explicit Differential(const Scenario &scenario)
        : m_scenario(scenario)
        , m_random(scenario.seed)
    {
    }

    void step()
    {
        const int choice = pick(100);
        if (choice < m_scenario.clearing)
            removeAndMaybePutBack(0, size());
        else if (choice < 30)
            insert(offset(), bytes());
        else if (choice < 45)
            type();
        else if (choice < 50)
            pasteInSteps();
        else if (choice < 70 || size() > m_scenario.bound) {
            const auto [from, to] = range();
            removeAndMaybePutBack(from, to);
        } else if (choice < 85)
            keepSpan();
        else if (!m_spans.empty()) {
            const Kept &kept = m_spans[pick(m_spans.size())];
            insertSpan(offset(), kept);
        }
    }

    void check()
    {
        ASSERT_EQ(m_buffer.size(), m_reference.size());
        ASSERT_EQ(m_buffer.lineCount(), m_reference.lineCount());
        if (size() < 400) {
            ExpectSameEverywhere(m_buffer, m_reference);
            return;
        }
        for (int i = 0; i < 3; ++i) {
            const std::size_t at = offset();
            ASSERT_EQ(m_buffer.lineOf(at), m_reference.lineOf(at)) << "offset " << at;
            const std::size_t line = pick(m_reference.lineCount());
            ASSERT_EQ(m_buffer.lineStart(line), m_reference.lineStart(line)) << "line " << line;
            ASSERT_EQ(m_buffer.lineEnd(line), m_reference.lineEnd(line)) << "line " << line;
            ASSERT_EQ(m_buffer.at(at % size()), m_reference.text()[at % size()]);
        }
        const auto [from, to] = range();
        std::string read = "before";
        m_buffer.read(from, to, read);
        ASSERT_EQ(read, "before" + m_reference.text().substr(from, to - from));
        checkVisitStops();
    }

    void checkEverything()
    {
        ExpectSameEverywhere(m_buffer, m_reference);
        for (const Kept &kept : m_spans) {
            std::string bytes;
            kept.span.appendTo(bytes);
            ASSERT_EQ(bytes, kept.bytes);
            ASSERT_EQ(kept.span.size(), kept.bytes.size());
        }
    }

private:
    struct Kept
    {
        TextBuffer::Span span;
        std::string bytes;
    };

    std::size_t size() const { return m_reference.size(); }

    std::size_t pick(std::size_t below) { return std::uniform_int_distribution<std::size_t>(0, below - 1)(m_random); }

    std::size_t offset() { return pick(size() + 1); }

    // Mostly short, sometimes long.
    std::pair<std::size_t, std::size_t> range()
    {
        const std::size_t from = offset();
        const std::size_t longest = pick(10) == 0 ? size() - from : std::min<std::size_t>(size() - from, 12);
        return {from, from + pick(longest + 1)};
    }

    std::string bytes()
    {
        const std::size_t length = pick(50) == 0 ? pick(m_scenario.longest + 1) : pick(9);
        std::string bytes;
        while (bytes.size() < length)
            bytes += m_scenario.alphabet[pick(m_scenario.alphabet.size())];
        return bytes;
    }

    void insert(std::size_t at, const std::string &bytes)
    {
        m_buffer.insert(at, bytes);
        m_reference.insert(at, bytes);
    }

    void insertSpan(std::size_t at, const Kept &kept)
    {
        m_buffer.insert(at, kept.span);
        m_reference.insert(at, kept.bytes);
    }

    void removeAndMaybePutBack(std::size_t from, std::size_t to)
    {
        const Kept removed{m_buffer.span(from, to), m_reference.text().substr(from, to - from)};
        m_buffer.remove(from, to);
        m_reference.remove(from, to);
        if (pick(3) == 0)
            insertSpan(from, removed);
    }

    void type()
    {
        std::size_t caret = offset();
        for (std::size_t keys = pick(20); keys > 0; --keys) {
            const std::string &key = m_scenario.alphabet[pick(m_scenario.alphabet.size())];
            insert(caret, key);
            caret += key.size();
        }
    }

    // As a paste or a file arrives: one text in steps, each at the end of the one before.
    void pasteInSteps()
    {
        std::size_t caret = offset();
        const std::string text = bytes();
        const std::size_t step = 1 + pick(text.size() / 3 + 1);
        for (std::size_t done = 0; done < text.size(); done += step) {
            insert(caret, text.substr(done, step));
            caret += std::min(step, text.size() - done);
        }
    }

    void keepSpan()
    {
        const auto [from, to] = range();
        Kept kept{m_buffer.span(from, to), m_reference.text().substr(from, to - from)};
        if (m_spans.size() < 16)
            m_spans.push_back(std::move(kept));
        else
            m_spans[pick(m_spans.size())] = std::move(kept);
    }

    // A visit that stops early is handed nothing after the piece it stopped at.
    void checkVisitStops()
    {
        const auto [from, to] = range();
        const std::size_t enough = pick(to - from + 1);
        std::string seen;
        bool stopped = false;
        m_buffer.visit(from, to, [&](std::string_view bytes) {
            EXPECT_FALSE(stopped);
            EXPECT_FALSE(bytes.empty());
            seen.append(bytes);
            stopped = seen.size() >= enough;
            return !stopped;
        });
        ASSERT_GE(seen.size(), enough);
        ASSERT_EQ(seen, m_reference.text().substr(from, seen.size()));
        if (!stopped) {
            ASSERT_EQ(seen.size(), to - from);
        }
    }

    const Scenario &m_scenario;
    std::mt19937_64 m_random;
    TextBuffer m_buffer;
    ReferenceTextBuffer m_reference;
    std::vector<Kept> m_spans;
};

class TextBufferDifferentialTest : public testing::TestWithParam<Scenario>
{
};

} // namespace

TEST_P(TextBufferDifferentialTest, AgreesWithThePlainString)
{
    Differential differential(GetParam());
    for (int step = 0; step < GetParam().steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        differential.step();
        ASSERT_NO_FATAL_FAILURE(differential.check());
        if (step % 500 == 0) {
            ASSERT_NO_FATAL_FAILURE(differential.checkEverything());
        }
    }
    differential.checkEverything();
}

namespace {

const std::vector<std::string> Breaks{"\r\n", "\r", "\n", "a", "中"};
const std::vector<std::string> Lines{"\r\n", "user1234567@example.com", "王伟 北京市朝阳区", "ID:1", ""};

} // namespace

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scenarios, TextBufferDifferentialTest,
    testing::Values(
        Scenario{"short_texts_full_of_breaks", 1, 30000, Breaks, 300, 4000, 1},
        Scenario{"breaks_split_over_pieces", 2, 30000, {"\r", "\n", "\r\n", "x"}, 20, 600, 1},
        Scenario{"emptied_often", 3, 10000, Breaks, 50, 1000, 10},
        Scenario{"lines_across_chunks", 4, 600, Lines, 3u << 20, 6u << 20, 0}),
    [](const testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });
// clang-format on
