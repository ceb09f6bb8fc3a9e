#include "testwindow.h"
#include "windowplace.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

// Both editions' main windows as they are loaded for a user: where every control stands, the
// window's outer size and place on the screen, its frame and its icon.
class WindowGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsStandWhereDefined_data();
    void controlsStandWhereDefined();
    void outerSizeIncludesTheFrameAndIsCentred_data();
    void outerSizeIncludesTheFrameAndIsCentred();
    void centredPlaceTruncatesAndMayLeaveTheScreen_data();
    void centredPlaceTruncatesAndMayLeaveTheScreen();
    void windowIsFixedWithCloseButtonOnlyAndTheIcon_data();
    void windowIsFixedWithCloseButtonOnlyAndTheIcon();
};

void WindowGeometryTest::controlsStandWhereDefined_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QRect>>("places");
    QTest::addColumn<QStringList>("texts");

    const QString captions = u"原始文本             需剔除文本            余下文本"_s;
    QTest::addRow("plain") << u"plain"_s
                           << QStringList{u"编辑框1"_s, u"编辑框2"_s, u"编辑框3"_s, u"标签1"_s, u"按钮1"_s}
                           << QList<QRect>{{16, 8, 104, 184},
                                           {140, 8, 104, 184},
                                           {264, 8, 104, 184},
                                           {24, 200, 352, 24},
                                           {128, 232, 128, 32}}
                           << QStringList{QString(), QString(), QString(), captions, u"开始"_s};
    QTest::addRow("full") << u"full"_s << QStringList{u"编辑框1"_s, u"编辑框2"_s, u"编辑框3"_s, u"标签1"_s,
                                                      u"按钮1"_s,   u"标签2"_s,   u"标签3"_s,   u"标签4"_s}
                          << QList<QRect>{{16, 8, 104, 184}, {140, 8, 104, 184}, {264, 8, 104, 184}, {24, 200, 352, 24},
                                          {388, 8, 80, 288}, {24, 232, 88, 64},  {152, 232, 88, 64}, {280, 232, 88, 64}}
                          << QStringList{QString(),
                                         QString(),
                                         QString(),
                                         captions,
                                         u"开始"_s,
                                         u"如：\n11111\n22222\n33333\n44444"_s,
                                         u"如：\n22222\n33333\n"_s,
                                         u"结果：\n11111\n44444"_s};
}

void WindowGeometryTest::controlsStandWhereDefined()
{
    QFETCH(QString, edition);
    QFETCH(QStringList, names);
    QFETCH(QList<QRect>, places);
    QFETCH(QStringList, texts);

    TestWindow window(EditionWindow(edition));
    const std::vector<MainWindow::Control> &controls = window.window().controls();
    // The full edition's link banner and web pane come from their own part of the program.
    QVERIFY(controls.size() >= std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const MainWindow::Control &control = controls[std::size_t(i)];
        QCOMPARE(control.definition.name, names[i]);
        QCOMPARE(control.widget->geometry(), places[i]);
        QVERIFY(control.widget->isVisible());
        QVERIFY(control.widget->isEnabled());
        if (auto *box = qobject_cast<EditBox *>(control.widget))
            QCOMPARE(QString::fromStdString(box->text().text()), texts[i]);
        else if (auto *label = qobject_cast<QLabel *>(control.widget))
            QCOMPARE(label->text(), texts[i]);
        else
            QCOMPARE(qobject_cast<QPushButton *>(control.widget)->text(), texts[i]);
    }
    // Created in this order, so stacked in it too.
    QList<QWidget *> children = window.window().findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(children[i]->objectName(), names[i]);
}

void WindowGeometryTest::outerSizeIncludesTheFrameAndIsCentred_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QSize>("outer");
    QTest::addRow("plain") << u"plain"_s << QSize(383, 302);
    QTest::addRow("full") << u"full"_s << QSize(484, 510);
}

void WindowGeometryTest::outerSizeIncludesTheFrameAndIsCentred()
{
    QFETCH(QString, edition);
    QFETCH(QSize, outer);
    TestWindow window(EditionWindow(edition));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QTRY_COMPARE(window.window().frameGeometry(), QRect(CentredPlace(screen, outer), outer));
    const QMargins frame = window.window().windowHandle()->frameMargins();
    QVERIFY(frame.top() > 0);
    QCOMPARE(window.window().size(), outer.shrunkBy(frame));
}

void WindowGeometryTest::centredPlaceTruncatesAndMayLeaveTheScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("place");

    QTest::addRow("plain on 1280x1024") << QRect(0, 0, 1280, 1024) << QSize(383, 302) << QPoint(448, 361);
    QTest::addRow("full on 1280x1024") << QRect(0, 0, 1280, 1024) << QSize(484, 510) << QPoint(398, 257);
    QTest::addRow("odd remainders truncate") << QRect(0, 0, 1920, 1081) << QSize(383, 302) << QPoint(768, 389);
    QTest::addRow("exact fit") << QRect(0, 0, 383, 302) << QSize(383, 302) << QPoint(0, 0);
    // Truncation toward zero: -283 / 2 is -141, not -142.
    QTest::addRow("screen smaller than the window") << QRect(0, 0, 100, 100) << QSize(383, 302) << QPoint(-141, -101);
    QTest::addRow("one pixel too small") << QRect(0, 0, 382, 301) << QSize(383, 302) << QPoint(0, 0);
    QTest::addRow("primary screen not at the origin")
        << QRect(1280, 0, 1024, 768) << QSize(484, 510) << QPoint(1550, 129);
}

void WindowGeometryTest::centredPlaceTruncatesAndMayLeaveTheScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, place);
    QCOMPARE(CentredPlace(screen, outer), place);
}

void WindowGeometryTest::windowIsFixedWithCloseButtonOnlyAndTheIcon_data()
{
    outerSizeIncludesTheFrameAndIsCentred_data();
}

void WindowGeometryTest::windowIsFixedWithCloseButtonOnlyAndTheIcon()
{
    QFETCH(QString, edition);
    TestWindow window(EditionWindow(edition));
    const Qt::WindowFlags flags = window.window().windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags.testFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint)));
    QTRY_COMPARE(window.window().minimumSize(), window.window().size());
    QCOMPARE(window.window().maximumSize(), window.window().size());

    const QImage icon(u":/icons/linesift-48.png"_s);
    QCOMPARE(icon.size(), QSize(48, 48));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32).depth(), 32);
    QCOMPARE(window.window().windowIcon().availableSizes(), QList<QSize>{QSize(48, 48)});
}

QTEST_MAIN(WindowGeometryTest)
#include "tst_windowgeometry.moc"
