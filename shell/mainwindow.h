#pragma once

#include "registry.h"
#include "windowdefinition.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class UiRequests;

// The one window of either edition, built by LoadStartupWindow from a window definition. It
// knows its controls by name and the handlers bound to their events, and nothing of what the
// handlers do.
class MainWindow : public QWidget
{
public:
    MainWindow(WindowDefinition definition, std::shared_ptr<UiRequests> requests);

    const WindowDefinition &definition() const { return m_definition; }
    const std::shared_ptr<UiRequests> &requests() const { return m_requests; }

    void addControl(const QString &name, QWidget *control);
    QWidget *control(const QString &name) const;
    template<typename Control>
    Control *control(const QString &name) const { return qobject_cast<Control *>(control(name)); }

    void bind(const EventBinding &binding, Registry::Handler handler);
    const Registry::Handler *handlerFor(const QString &source, WindowEvent event) const;

private:
    struct Bound
    {
        QString source;
        WindowEvent event;
        Registry::Handler handler;
    };

    const WindowDefinition m_definition;
    const std::shared_ptr<UiRequests> m_requests;
    std::vector<std::pair<QString, QWidget *>> m_controls; // in creation order
    std::vector<Bound> m_bindings;
};

// Calls the handler bound to this event of the window (empty source) or of one of its
// controls, and returns when it has returned; does nothing when none is bound.
void FireEvent(MainWindow &window, const QString &source, WindowEvent event);
