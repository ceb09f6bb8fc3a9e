#include "mainwindow.h"

MainWindow::MainWindow(WindowDefinition definition, std::shared_ptr<UiRequests> requests)
    : m_definition(std::move(definition))
    , m_requests(std::move(requests))
{
    // Closing the window destroys it with its controls, which ends the message loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_definition.caption);
}

void MainWindow::addControl(const QString &name, QWidget *control)
{
    control->setObjectName(name);
    m_controls.emplace_back(name, control);
}

QWidget *MainWindow::control(const QString &name) const
{
    for (const auto &[controlName, widget] : m_controls) {
        if (controlName == name)
            return widget;
    }
    return nullptr;
}

void MainWindow::bind(const EventBinding &binding, Registry::Handler handler)
{
    m_bindings.push_back({binding.source, binding.event, std::move(handler)});
}

const Registry::Handler *MainWindow::handlerFor(const QString &source, WindowEvent event) const
{
    for (const Bound &bound : m_bindings) {
        if (bound.source == source && bound.event == event)
            return &bound.handler;
    }
    return nullptr;
}

void FireEvent(MainWindow &window, const QString &source, WindowEvent event)
{
    if (const Registry::Handler *handler = window.handlerFor(source, event))
        (*handler)(window);
}
