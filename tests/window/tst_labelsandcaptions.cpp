#include "controls.h"
#include "testwindow.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the screen shows of one of the window's controls.
QImage OnScreen(const TestWindow &window, const QWidget &control)
{
    return window.shown(QRect(control.mapTo(&window.window(), QPoint(0, 0)), control.size()));
}

struct Span
{
    int first;
    int last;
};

// The runs of rows (Qt::Vertical) or columns (Qt::Horizontal) of the picture that hold dark
// text pixels, runs less than gap apart taken as one.
std::vector<Span> InkSpans(const QImage &picture, Qt::Orientation along, int gap = 1)
{
    const bool rows = along == Qt::Vertical;
    const int count = rows ? picture.height() : picture.width();
    const int across = rows ? picture.width() : picture.height();
    std::vector<Span> spans;
    for (int i = 0; i < count; ++i) {
        bool ink = false;
        for (int j = 0; j < across && !ink; ++j)
            ink = qGray(rows ? picture.pixel(j, i) : picture.pixel(i, j)) < 192;
        if (!ink)
            continue;
        if (!spans.empty() && i - spans.back().last <= gap)
            spans.back().last = i;
        else
            spans.push_back({i, i});
    }
    return spans;
}

} // namespace

// What the labels and the Start button's caption show on the screen: the example labels' lines
// whole, the column captions under their boxes, and a caption too wide for its button wrapped.
class LabelsAndCaptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void labelsTakeNoFocusAndTrailingBreakShowsNothing();
    void exampleLabelsShowEveryLineWhole_data();
    void exampleLabelsShowEveryLineWhole();
    void captionWordsBeginUnderTheirBoxes_data();
    void captionWordsBeginUnderTheirBoxes();
    void buttonCaptionWrapsWhereItIsTooWide();
};

void LabelsAndCaptionsTest::labelsTakeNoFocusAndTrailingBreakShowsNothing()
{
    TestWindow window(FullWindowWithStandIns());
    WaitUntilActive(window);
    for (const QString &name : {u"标签1"_s, u"标签2"_s, u"标签3"_s, u"标签4"_s}) {
        QTest::mouseClick(window.window().control(name), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), &window.box(Box::Source));
    }

    // 标签3 ends with a line break; drawn, it is the same as without it.
    QWidget *label = window.window().control(u"标签3"_s);
    ControlDefinition withoutBreak{u"标签3"_s,        ControlKind::MultiLineLabel, MakeMultiLineLabel,
                                   label->geometry(), u"如：\r\n22222\r\n33333"_s, false};
    QWidget *reference = MakeMultiLineLabel(withoutBreak, &window.window());
    reference->setGeometry(label->geometry());
    QCOMPARE(label->grab().toImage(), reference->grab().toImage());
    delete reference;
}

void LabelsAndCaptionsTest::exampleLabelsShowEveryLineWhole_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("lines");
    QTest::addRow("标签2, five lines in 64 px") << u"标签2"_s << 5;
    QTest::addRow("标签3, trailing break") << u"标签3"_s << 3;
    QTest::addRow("标签4") << u"标签4"_s << 3;
}

void LabelsAndCaptionsTest::exampleLabelsShowEveryLineWhole()
{
    QFETCH(QString, label);
    QFETCH(int, lines);
    TestWindow window(FullWindowWithStandIns());
    QVERIFY(QTest::qWaitForWindowExposed(&window.window()));
    const QWidget &shown = *window.window().control(label);
    const std::vector<Span> rows = InkSpans(OnScreen(window, shown), Qt::Vertical);
    QCOMPARE(rows.size(), size_t(lines));

    // Every line after the first is digits only: each stands as tall as the second, and the
    // last one ends inside the label, so none is cut at the bottom.
    const int digitHeight = rows[1].last - rows[1].first;
    for (size_t line = 2; line < rows.size(); ++line)
        QCOMPARE(rows[line].last - rows[line].first, digitHeight);
    QVERIFY2(rows.back().last < shown.height() - 1, qPrintable(QString::number(rows.back().last)));
}

void LabelsAndCaptionsTest::captionWordsBeginUnderTheirBoxes_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addRow("plain") << u"plain"_s;
    QTest::addRow("full") << u"full"_s;
}

void LabelsAndCaptionsTest::captionWordsBeginUnderTheirBoxes()
{
    QFETCH(QString, edition);
    TestWindow window(EditionWindow(edition));
    QVERIFY(QTest::qWaitForWindowExposed(&window.window()));
    const QWidget &caption = *window.window().control(u"标签1"_s);
    // The characters of a word stand a pixel or two apart, the words dozens.
    const std::vector<Span> words = InkSpans(OnScreen(window, caption), Qt::Horizontal, 12);
    QCOMPARE(words.size(), size_t(3));
    for (const Box box : {Box::Source, Box::Removal, Box::Result}) {
        const QRect under = window.box(box).geometry();
        const int begins = caption.x() + words[size_t(box)].first;
        QVERIFY2(begins >= under.left() && begins <= under.right(),
                 qPrintable(u"%1 begins at %2, its box spans %3 to %4"_s.arg(BoxName(box))
                                .arg(begins)
                                .arg(under.left())
                                .arg(under.right())));
    }
}

void LabelsAndCaptionsTest::buttonCaptionWrapsWhereItIsTooWide()
{
    QWidget parent;
    const ControlDefinition definition{u"按钮1"_s,           ControlKind::PushButton,  MakePushButton,
                                       QRect(0, 0, 64, 120), u"开始 开始 开始 开始"_s, true};
    QWidget *button = MakePushButton(definition, &parent);
    button->setGeometry(definition.place);
    // Bands of rows with dark caption pixels inside the frame: one band for each line drawn.
    const QImage picture = button->grab().toImage();
    int bands = 0;
    bool inBand = false;
    for (int y = 6; y < picture.height() - 6; ++y) {
        bool dark = false;
        for (int x = 6; x < picture.width() - 6 && !dark; ++x)
            dark = qGray(picture.pixel(x, y)) < 96;
        bands += dark && !inBand;
        inBand = dark;
    }
    QVERIFY2(bands >= 2, qPrintable(QString::number(bands)));
}

QTEST_MAIN(LabelsAndCaptionsTest)
#include "tst_labelsandcaptions.moc"
