#include "numberedlines.h"
#include "plainwindow.h"
#include "referenceremoval.h"
#include "testwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int LongRun = 300000; // ms: tens of megabytes through the boxes in a sanitizer build

// lines of about lineBytes bytes each, every one distinct by its number at its end; the
// clipboard carries LF, which the box turns into its line break.
QString ManyLongLines(int lines, int lineBytes)
{
    return QString::fromStdString(NumberedLines(lines, "\n", std::string(lineBytes - 6, '.')));
}

// Every tenth line of a text, LF after each.
QString EveryTenthLine(const QString &text)
{
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    QString tenth;
    for (qsizetype i = 0; i < lines.size(); i += 10)
        tenth += lines[i] + u'\n';
    return tenth;
}

// What a box holds after the text was pasted, as a run reads it: each LF a CR LF.
std::string AsPasted(const QString &text)
{
    QString withBreaks = text;
    withBreaks.replace(u'\n', u"\r\n"_s);
    return withBreaks.toStdString();
}

void Paste(EditBox &box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

// Texts pasted into the real boxes that are huge or strange: nothing may be lost or cut on the
// way in, and the run compares exactly what the boxes hold.
class StrangeInputTest : public QObject
{
    Q_OBJECT

private slots:
    void runComparesExactlyWhatTheBoxesHold_data();
    void runComparesExactlyWhatTheBoxesHold();
};

void StrangeInputTest::runComparesExactlyWhatTheBoxesHold_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("removal");

    const QString megaLine = QString(qsizetype{1536} * 1024, u'x') + u"中文😀"_s + QString(qsizetype{1536} * 1024, u'y');
    const QString fiftyMegabytes = ManyLongLines(51200, 1024);
    QTest::addRow("fifty megabytes") << fiftyMegabytes << EveryTenthLine(fiftyMegabytes);
    QTest::addRow("line of 3 MB kept") << megaLine + u"\nshort\n"_s << u"short"_s;
    QTest::addRow("line of 3 MB removed") << u"short\n"_s + megaLine << megaLine;
    QTest::addRow("lines of only spaces") << u" \n  \n\n   \n \n"_s << u" \n   "_s;
    QTest::addRow("spaces differ from empty") << u" \n\n \n"_s << u"\n"_s;
    QTest::addRow("nul characters") << QString(u"a\0b\n\0\na\0c\nabc"_s) << QString(u"a\0b\n\0"_s);
    QTest::addRow("normalisation forms differ")
        << u"\u00e9\ne\u0301\n\u00c5\nA\u030a\n\u1e69\ns\u0323\u0307"_s << u"e\u0301\n\u00c5\n\u1e69"_s;
    QTest::addRow("emoji and outside the BMP")
        << u"😀\n😁\n\U00020000\n\U00020001\n👩\u200d👩\u200d👧\n👩\n🇨🇳"_s << u"😁\n\U00020000\n👩"_s;
}

void StrangeInputTest::runComparesExactlyWhatTheBoxesHold()
{
    QFETCH(QString, source);
    QFETCH(QString, removal);

    TestWindow window(PlainWindowDefinition());
    Paste(window.box(Box::Source), source);
    Paste(window.box(Box::Removal), removal);
    const std::string held = window.textOf(Box::Source);
    const std::string heldRemoval = window.textOf(Box::Removal);
    // Every character as pasted, NULs too.
    QVERIFY(held == AsPasted(source));
    QVERIFY(heldRemoval == AsPasted(removal));

    const std::string expected = ReferenceRemoval(held, heldRemoval);
    window.clickStart();
    QTRY_COMPARE_WITH_TIMEOUT(window.textOf(Box::Result).size(), expected.size(), LongRun);
    QVERIFY(window.textOf(Box::Result) == expected);
    qInfo("source %zu bytes, removal %zu bytes, result %zu bytes", held.size(), heldRemoval.size(), expected.size());
}

QTEST_MAIN(StrangeInputTest)
#include "tst_strangeinput.moc"
