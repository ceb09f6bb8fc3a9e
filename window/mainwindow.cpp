#include "mainwindow.h"

#include "desktopframe.h"
#include "windowfont.h"
#include "windowplace.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

MainWindow::MainWindow(WindowDefinition definition)
    : m_definition(std::move(definition))
{
    // A title bar with the system menu and the close button and nothing else. Qt turns these
    // flags into the Motif hints; the fixed size set when shown adds WM_NORMAL_HINTS with
    // min = max, which window managers read as "not resizable, not maximisable". A plain
    // Qt::Window, not a dialog, so that the window has its own task-bar entry.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // Closing the window destroys it with its controls, which ends the message loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_definition.caption);
    setWindowIcon(QIcon(u":/icons/linesift-48.png"_s));
    setFont(WindowFont());
}

void MainWindow::addControl(const ControlDefinition &definition, QWidget *widget)
{
    widget->setObjectName(definition.name);
    m_controls.push_back({definition, widget});
}

QWidget *MainWindow::control(const QString &name) const
{
    for (const Control &control : m_controls) {
        if (control.definition.name == name)
            return control.widget;
    }
    return nullptr;
}

const EventHandler *MainWindow::handlerFor(const QString &source, WindowEvent event) const
{
    for (const EventBinding &bound : m_definition.bindings) {
        if (bound.source == source && bound.event == event)
            return &bound.handler;
    }
    return nullptr;
}

void MainWindow::showCentred()
{
    // Until the window manager has framed the window its frame is unknown and taken as none:
    // the client area is the whole outer size. Qt places a top-level by its frame's corner, so
    // the corner stays where it is put when keepOuterSize later shrinks the client area.
    setFixedSize(m_definition.outerSize);
    move(CentredPlace(QGuiApplication::primaryScreen()->geometry(), m_definition.outerSize));
    create();
    windowHandle()->installEventFilter(this);
    show();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The window manager writes the frame's extents before it maps the window, so they are
    // known by the first expose; a size that the window manager imposes arrives as a resize.
    if (watched == windowHandle() && (event->type() == QEvent::Expose || event->type() == QEvent::Resize))
        keepOuterSize();
    // Placed before it was shown as if its outer size on the screen were the defined one, the
    // window is centred by the outer size it has once framed: at a scale of the program's own
    // the two differ, the frame staying as it is.
    if (watched == windowHandle() && event->type() == QEvent::Expose && !m_centred) {
        m_centred = true;
        move(CentredPlace(QGuiApplication::primaryScreen()->geometry(), frameGeometry().size()));
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // A key reaches the window when the focused control leaves it unused. Qt hands on those
    // that a web pane's page leaves unused as well (the engine sends them back to the pane),
    // but they are still the page's: Esc closes the window only from outside a web pane.
    if (event->key() == Qt::Key_Escape && m_definition.escapeCloses && !focusIsInAWebPane())
        close();
    else
        QWidget::keyPressEvent(event);
}

bool MainWindow::focusIsInAWebPane() const
{
    const QWidget *focus = focusWidget();
    return std::ranges::any_of(m_controls, [focus](const Control &control) {
        return control.definition.kind == ControlKind::WebPane
               && (control.widget == focus || control.widget->isAncestorOf(focus));
    });
}

void MainWindow::keepOuterSize()
{
    // The frame in the desktop's pixels and the client area in the program's: at a scale of
    // the program's own the client area and its controls grow by it and the frame does not, so
    // the layout stands in the client area as drawn, with no strip left over under 按钮1.
    const QSize client = m_definition.outerSize.shrunkBy(DesktopFrame(*windowHandle()));
    if (size() != client || minimumSize() != client || maximumSize() != client)
        setFixedSize(client);
}

void FireEvent(MainWindow &window, const QString &source, WindowEvent event)
{
    if (const EventHandler *handler = window.handlerFor(source, event))
        (*handler)(window);
}
