/*
 * Writes files of awkward shapes to a temporary folder and reads them back with ParallelFileRead
 * under each count in Threads, from one range to thirteen. One test compares the text, the break
 * counts and the line index with a single pass over the same bytes, the next checks the kind and
 * place of the earliest problem, and the last resizes a file between its open and its read. The
 * file is opened anew for each thread count, and wait() comes before any result is taken.
 */
#include "boxform.h"
#include "crlfbreaks.h"
#include "openedfile.h"
#include "parallelfileread.h"
#include "textbuffer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;
using namespace std::literals;

namespace {

// The thread counts that put the ranges' edges at many places of a small file, and one range.
constexpr unsigned Threads[] = {1, 2, 3, 5, 8, 13};
// A multiple of the reader's blocks: a character or a CR LF cut between two blocks of a range.
constexpr std::size_t ReadBlock = std::size_t{1} << 20;

// The data rows share one path, so a row's file replaces the last one's. A failed or short write
// ends the whole program through qFatal, since a QVERIFY could not end the calling test from here.
QString Write(const QTemporaryDir &folder, const std::string &bytes)
{
    const QString path = folder.filePath(u"file.txt"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

std::string Repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(TextProblem::Kind)

// The read of a file on several threads at once, each a range of it between line breaks, against
// the box's form of the whole text made in one piece.
class ParallelFileReadTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheTextAsOnePassWould_data();
    void readsTheTextAsOnePassWould();
    void placesTheFirstProblemFromTheFileStart_data();
    void placesTheFirstProblemFromTheFileStart();
    void aFileChangedAfterItsOpenIsNoticed_data();
    void aFileChangedAfterItsOpenIsNoticed();

private:
    QTemporaryDir m_folder;
};

void ParallelFileReadTest::readsTheTextAsOnePassWould_data()
{
    QTest::addColumn<std::string>("file");

    QTest::addRow("cr lf") << Repeated("第一行 line\r\n", 400);
    QTest::addRow("lone lf and cr, no final break") << Repeated("甲\n乙\r丙\r\n", 300) + "end";
    // The ellipsis shares its first two bytes, E2 80, with both separators and differs in the
    // third alone: A6 against A8 and A9.
    QTest::addRow("separators") << Repeated("a\u2028b\u2029\u2026\n", 300);
    // 9049 bytes in all: even two equal shares of about 4525 bytes would meet inside the long
    // line, where there is no break to end a range at.
    QTest::addRow("a line longer than the ranges")
        << "short\r\n" + std::string(9000, 'x') + "\r\n" + Repeated("y\n", 20);
    QTest::addRow("no break at all: every range past the first is empty") << Repeated("你", 2000);
    QTest::addRow("a cr at the very end") << Repeated("z\r\n", 500) + "\r";
    // Counted from the file's start, the CR is the last byte of the first block (offset 1048575)
    // and the LF the first of the second. The y's then end one byte short of the second block's
    // end, so 你 has one byte there and two in the third.
    QTest::addRow("a cr lf and a character cut between blocks")
        << std::string(ReadBlock - 1, 'x') + "\r\n" + std::string(ReadBlock - 2, 'y') + "你好\r\n";
}

void ParallelFileReadTest::readsTheTextAsOnePassWould()
{
    QFETCH(std::string, file);
    const QString path = Write(m_folder, file);
    const std::string expected = InBoxForm(file);
    CrLfBreaks whole;
    std::string ignored;
    whole.append(file, ignored);
    whole.finish(ignored);
    for (const unsigned threads : Threads) {
        OpenedFile opened(path);
        QVERIFY(opened.problem().isEmpty());
        ParallelFileRead read(opened, opened.size(), threads);
        read.wait();
        QVERIFY(read.done());
        QVERIFY(!read.problem());
        QVERIFY(read.readProblem().isEmpty());
        QCOMPARE(read.breaks().crLf, whole.counts().crLf);
        QCOMPARE(read.breaks().lf, whole.counts().lf);
        QCOMPARE(read.breaks().cr, whole.counts().cr);
        // In a buffer, its lines are found through the chunks' indexes that the threads made.
        TextBuffer buffer;
        buffer.insert(0, read.text());
        QCOMPARE(buffer.text(), expected);
        const auto breaks = std::size_t(std::ranges::count(expected, '\n'));
        // Text after the last break counts as a line even when it is empty: 400 lines that end in
        // CR LF make 401.
        QCOMPARE(buffer.lineCount(), breaks + 1);
        if (breaks > 0)
            QCOMPARE(buffer.lineStart(breaks), expected.rfind('\n') + 1);
    }
}

void ParallelFileReadTest::placesTheFirstProblemFromTheFileStart_data()
{
    QTest::addColumn<std::string>("file");
    QTest::addColumn<TextProblem::Kind>("kind");
    QTest::addColumn<std::string>("before"); // the file's bytes before the problem

    const std::string lines = Repeated("第几行\r\n", 700);
    QTest::addRow("nul in a late range") << lines + "ab\0cd\r\n"s + lines << TextProblem::Kind::NulCharacter
                                         << lines + "ab";
    QTest::addRow("invalid in a late range") << lines + "ab\xFF\r\n"
                                             << TextProblem::Kind::InvalidSequence << lines + "ab";
    // Two ranges may each meet a problem; the one expected is the broken C3 at offset 7700, not
    // the NUL 7703 bytes later.
    QTest::addRow("the first of two") << lines + "\xC3(\n" + lines + "\0\n"s << TextProblem::Kind::InvalidSequence
                                      << lines;
    QTest::addRow("ends inside a character") << lines + "\xE4\xBD" << TextProblem::Kind::TruncatedCharacter << lines;
}

void ParallelFileReadTest::placesTheFirstProblemFromTheFileStart()
{
    QFETCH(std::string, file);
    QFETCH(TextProblem::Kind, kind);
    QFETCH(std::string, before);
    const QString path = Write(m_folder, file);
    for (const unsigned threads : Threads) {
        OpenedFile opened(path);
        ParallelFileRead read(opened, opened.size(), threads);
        read.wait();
        const std::optional<TextProblem> problem = read.problem();
        QVERIFY(problem);
        QCOMPARE(problem->kind, kind);
        QCOMPARE(problem->offset, before.size());
        QCOMPARE(problem->line, 1 + std::ranges::count(before, '\n'));
    }
}

void ParallelFileReadTest::aFileChangedAfterItsOpenIsNoticed_data()
{
    QTest::addColumn<qint64>("newSize"); // against the 100,000 bytes it had
    QTest::addColumn<QString>("why");

    QTest::addRow("shortened") << qint64(30'000) << u"文件在读入时变短了。"_s;
    QTest::addRow("grown") << qint64(150'000) << u"文件在读入时变长了。"_s;
}

void ParallelFileReadTest::aFileChangedAfterItsOpenIsNoticed()
{
    QFETCH(qint64, newSize);
    QFETCH(QString, why);
    const QString path = Write(m_folder, Repeated("0123456789", 10'000));
    for (const unsigned threads : Threads) {
        // The round before left the file at newSize, so it is set back to 100,000 bytes before it
        // is opened again.
        QVERIFY(QFile::resize(path, 100'000));
        OpenedFile opened(path);
        // The change has to fall between the open and the read: made before the open, it would
        // leave the reader nothing to notice.
        QVERIFY(QFile::resize(path, newSize));
        ParallelFileRead read(opened, opened.size(), threads);
        read.wait();
        QCOMPARE(read.readProblem(), why);
    }
}

QTEST_GUILESS_MAIN(ParallelFileReadTest)

#include "tst_parallelfileread.moc"
