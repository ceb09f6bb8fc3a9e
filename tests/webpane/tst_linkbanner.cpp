#include "linkbanner.h"
#include "panecontrols.h"
#include "recordingbrowser.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Address = u"https://www.quorvane.example/"_s;
const QString Caption = u"Quorvane 官方网站 联系电话 010-5550-0199"_s;

// A top-level window holding one banner of a maker's site at the full edition's place and size.
class Host
{
public:
    explicit Host(const QString &caption, int width = 456)
        : m_window(std::make_unique<QWidget>())
        , m_banner(static_cast<LinkBanner *>(MakeLinkBannerFor(Address, caption, m_window.get())))
    {
        m_window->setFixedSize(width + 16, 48);
        m_banner->setGeometry(8, 8, width, 32);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    LinkBanner &banner() const { return *m_banner; }
    QWindow *window() const { return m_window->windowHandle(); }

    // The banner's pixels as the X server shows them.
    QImage shown() const
    {
        return m_window->screen()
            ->grabWindow(m_window->winId(), m_banner->x(), m_banner->y(), m_banner->width(), m_banner->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Moves the pointer, through the platform as the X server would, to a point of the banner
    // or, with an offset beyond its edge, outside it.
    void pointTo(QPoint inBanner) const { QTest::mouseMove(window(), inWindow(inBanner)); }
    void pointInside() const { pointTo(m_banner->rect().center()); }
    void pointOutside() const { pointTo(QPoint(m_banner->width() / 2, m_banner->height() + 4)); }
    QPoint inWindow(QPoint inBanner) const { return m_banner->mapTo(m_window.get(), inBanner); }
    void press() const { QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(m_banner->rect().center())); }
    void doubleClick() const { QTest::mouseDClick(window(), Qt::LeftButton, {}, inWindow(m_banner->rect().center())); }

private:
    std::unique_ptr<QWidget> m_window;
    LinkBanner *m_banner;
};

int Distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// The colour of the text: the pixel farthest from the background, where a glyph covers it whole.
QColor TextColour(const QImage &image)
{
    const QRgb background = image.pixel(0, 0);
    QRgb farthest = background;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Distance(image.pixel(x, y), background) > Distance(farthest, background))
                farthest = image.pixel(x, y);
        }
    }
    return QColor(farthest);
}

// The columns from the first to the last that hold anything but the background.
std::pair<int, int> InkColumns(const QImage &image)
{
    const QRgb background = image.pixel(0, 0);
    int first = image.width();
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                first = std::min(first, x);
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

// The link banner as it is drawn on the screen and as it answers the pointer. The desktop's
// launcher is a stand-in first on PATH that records each start; the registry of programs for
// web pages is empty, so that without the launcher an open fails.
class LinkBannerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void coloursFollowThePointerAndTheLastOpen();
    void leavingReleasesThePointer();
    void backgroundIsTheButtonFaceAtEachPaint();
    void pressOpensOnceAndDoubleClickOpensOnce();
    void wideCaptionStaysOneCentredLine();
    void ampersandIsShownAsItIs();

private:
    std::unique_ptr<RecordingBrowser> m_launcher;
    QTemporaryDir m_noDesktop;
};

void LinkBannerTest::initTestCase()
{
    m_launcher = std::make_unique<RecordingBrowser>(u"xdg-open"_s);
    qputenv("PATH", (m_launcher->directory() + u':' + qEnvironmentVariable("PATH")).toLocal8Bit());
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        qputenv(name, m_noDesktop.path().toLocal8Bit());
}

void LinkBannerTest::coloursFollowThePointerAndTheLastOpen()
{
    Host host(Caption);
    QTRY_COMPARE(TextColour(host.shown()), LinkBanner::NormalColor);
    QCOMPARE(host.banner().cursor().shape(), Qt::PointingHandCursor);

    host.pointInside();
    QTRY_COMPARE(TextColour(host.shown()), LinkBanner::HoverColor);
    host.press();
    QCOMPARE(m_launcher->starts().size(), 1);
    // Hover wins over visited while the pointer stays.
    QTRY_COMPARE(TextColour(host.shown()), LinkBanner::HoverColor);
    host.pointOutside();
    QTRY_COMPARE(TextColour(host.shown()), LinkBanner::VisitedColor);
    host.pointInside();
    QTRY_COMPARE(TextColour(host.shown()), LinkBanner::HoverColor);

    // A launcher that cannot be started fails the next open, which clears the visited state.
    const QFile::Permissions runnable = QFile::permissions(m_launcher->program());
    QVERIFY(QFile::setPermissions(m_launcher->program(), QFile::ReadOwner | QFile::WriteOwner));
    host.press();
    QVERIFY(QFile::setPermissions(m_launcher->program(), runnable));
    host.pointOutside();
    QTRY_COMPARE(TextColour(host.shown()), LinkBanner::NormalColor);
    QCOMPARE(m_launcher->starts().size(), 1);
}

void LinkBannerTest::leavingReleasesThePointer()
{
    Host host(Caption);
    host.pointInside();
    QTRY_COMPARE(QWidget::mouseGrabber(), &host.banner());
    host.pointTo(QPoint(host.banner().width() - 1, 0));
    QCOMPARE(QWidget::mouseGrabber(), &host.banner());
    host.pointTo(QPoint(host.banner().width() + 2, 10));
    QTRY_COMPARE(QWidget::mouseGrabber(), nullptr);
    QTRY_COMPARE(TextColour(host.shown()), LinkBanner::NormalColor);
}

void LinkBannerTest::backgroundIsTheButtonFaceAtEachPaint()
{
    Host host(Caption);
    const QPalette original = QApplication::palette();
    QTRY_COMPARE(host.shown().pixelColor(0, 0), original.color(QPalette::Button));
    QPalette changed = original;
    changed.setColor(QPalette::Button, QColor(200, 220, 180));
    QApplication::setPalette(changed);
    host.banner().update();
    QTRY_COMPARE(host.shown().pixelColor(0, 0), QColor(200, 220, 180));
    QApplication::setPalette(original);
}

void LinkBannerTest::pressOpensOnceAndDoubleClickOpensOnce()
{
    Host host(Caption);
    const int before = int(m_launcher->starts().size());
    host.pointInside();
    QTest::mousePress(host.window(), Qt::LeftButton, {}, host.inWindow(QPoint(20, 10)));
    // The press opens: nothing waits for the button to come up.
    QCOMPARE(m_launcher->starts().size(), before + 1);
    QCOMPARE(m_launcher->starts().last(), QStringList{Address});
    QTest::mouseRelease(host.window(), Qt::LeftButton, {}, host.inWindow(QPoint(20, 10)));
    QCOMPARE(m_launcher->starts().size(), before + 1);

    host.doubleClick();
    QCOMPARE(m_launcher->starts().size(), before + 2);
}

void LinkBannerTest::wideCaptionStaysOneCentredLine()
{
    QString caption = u"<"_s;
    while (QFontMetrics(QApplication::font()).horizontalAdvance(caption) < 700)
        caption += u"链接"_s;
    caption += u">"_s;

    Host narrow(caption);
    // A banner wide enough for the whole line, wider by an even number of pixels, so that
    // centring puts the text at the same fraction of a pixel.
    const int wideWidth = 456 + 2 * ((QFontMetrics(QApplication::font()).horizontalAdvance(caption) - 456) / 2 + 20);
    Host wide(caption, wideWidth);
    const auto [first, last] = InkColumns(wide.banner().grab().toImage());
    QVERIFY(first > 0 && last < wideWidth - 1);

    const QImage cut = narrow.banner().grab().toImage();
    const QImage middle = wide.banner().grab().toImage().copy((wideWidth - 456) / 2, 0, 456, 32);
    QCOMPARE(cut, middle);
    QTRY_COMPARE(narrow.shown(), middle.convertToFormat(QImage::Format_RGB32));
}

void LinkBannerTest::ampersandIsShownAsItIs()
{
    const QString ampersands = u"A&&&&&&&&B&C"_s;
    Host host(ampersands);
    const auto [first, last] = InkColumns(host.banner().grab().toImage());
    // Taken as mnemonic marks, the ampersands would lose half their number and more.
    const int advance = QFontMetrics(host.banner().font()).horizontalAdvance(ampersands);
    QVERIFY2(last - first + 1 > advance * 9 / 10, qPrintable(u"ink %1 of %2 px"_s.arg(last - first + 1).arg(advance)));
}

QTEST_MAIN(LinkBannerTest)
#include "tst_linkbanner.moc"
