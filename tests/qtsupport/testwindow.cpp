#include "testwindow.h"

#include "finishinsertion.h"
#include "fullwindow.h"
#include "plainwindow.h"

#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

WindowDefinition FullWindowWithStandIns()
{
    const auto banner = [](const ControlDefinition &, QWidget *parent) { return new QWidget(parent); };
    const auto pane = [](const ControlDefinition &, QWidget *parent) {
        auto *standIn = new QWidget(parent);
        standIn->setFocusPolicy(Qt::StrongFocus);
        return standIn;
    };
    return FullWindowDefinition({banner, pane, [](MainWindow &) {}});
}

WindowDefinition EditionWindow(const QString &edition)
{
    return edition == u"plain"_s ? PlainWindowDefinition() : FullWindowWithStandIns();
}

TestWindow::TestWindow(const WindowDefinition &definition)
    : m_program(definition)
    , m_exposed(m_program.window() && QTest::qWaitForWindowExposed(m_program.window()))
{
    // Said for a caller outside a test function too, which QVERIFY reports nothing to.
    if (!m_exposed)
        qWarning("the main window did not show");
    QVERIFY(m_exposed);
}

EditBox &TestWindow::box(Box box) const
{
    return *m_program.box(box);
}

QPushButton &TestWindow::start() const
{
    return *window().control<QPushButton>(StartButtonName());
}

void TestWindow::clickStart() const
{
    QTest::mouseClick(&start(), Qt::LeftButton);
}

QImage TestWindow::shown(const QRect &area) const
{
    // The first frames on screen come before the window manager has framed the window and its
    // client area has shrunk to fit the frame, and they show the controls elsewhere; so the
    // window must stand framed at its outer size and the picture must be the same twice in a
    // row, a few frames apart.
    const MainWindow *shownWindow = m_program.window();
    const auto framed = [shownWindow] {
        return shownWindow->windowHandle()->frameMargins().top() > 0
               && shownWindow->frameGeometry().size() == shownWindow->definition().outerSize;
    };
    if (!QTest::qWaitFor(framed))
        qWarning("the window was not framed at its outer size");
    const auto grab = [&] {
        return shownWindow->screen()
            ->grabWindow(shownWindow->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage();
    };
    QImage picture = grab();
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTest::qWait(50);
        QImage again = grab();
        if (again == picture)
            break;
        picture = std::move(again);
    }
    return picture;
}

std::string TestWindow::textOf(Box which) const
{
    FinishInsertion(box(which));
    return box(which).text().text();
}

void TestWindow::setText(Box which, const std::string &text) const
{
    box(which).clear();
    box(which).append(text);
}

void WaitUntilActive(const TestWindow &window)
{
    window.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.window()));
}
