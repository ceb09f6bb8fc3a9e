#include "loadstartupwindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

LoadedWindow LoadFailed(MainWindow *window, const QString &why)
{
    delete window;
    return {nullptr, u"加载启动窗口失败：%1"_s.arg(why)};
}

// The keys go the click's own way, click(), which does nothing for a disabled button. A key
// held down clicks once: its repeats would start a run each.
void MakeClickKeys(MainWindow &window, QAbstractButton &button, const QList<QKeySequence> &keys)
{
    auto *shortcut = new QShortcut(&window);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &button, &QAbstractButton::click);
}

} // namespace

LoadedWindow LoadStartupWindow(const WindowDefinition &definition)
{
    auto *window = new MainWindow(definition);
    // The window's own copy, whose rows its controls refer to.
    const WindowDefinition &own = window->definition();

    for (const ControlDefinition &control : own.controls) {
        QWidget *widget = control.make ? control.make(control, window) : nullptr;
        if (!widget)
            return LoadFailed(window, u"无法创建控件 %1"_s.arg(control.name));
        widget->hide();
        widget->setGeometry(control.place);
        window->addControl(control, widget);
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            QObject::connect(button, &QAbstractButton::clicked, window,
                             [window, name = control.name] { FireEvent(*window, name, WindowEvent::Click); });
        }
    }

    for (const EventBinding &binding : own.bindings) {
        if (!binding.handler || (!binding.source.isEmpty() && !window->control(binding.source)))
            return LoadFailed(window, u"无法绑定 %1"_s.arg(binding.source));
    }
    for (const ButtonKeys &row : own.buttonKeys) {
        auto *button = window->control<QAbstractButton>(row.button);
        if (!button)
            return LoadFailed(window, u"无法绑定 %1"_s.arg(row.button));
        MakeClickKeys(*window, *button, row.keys);
    }

    for (const MainWindow::Control &control : window->controls())
        control.widget->show();

    const QPointer<MainWindow> alive(window);
    FireEvent(*window, QString(), WindowEvent::Created);
    // A handler that closed the window has only asked for its deletion, which WA_DeleteOnClose
    // leaves to the event loop, as deleteLater does; it is carried out now, so that a window the
    // handler ended is gone before anything could show it.
    if (alive)
        QCoreApplication::sendPostedEvents(window, QEvent::DeferredDelete);
    if (!alive)
        return {};

    window->showCentred();
    return {window, QString()};
}
