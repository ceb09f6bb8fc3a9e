#pragma once

#include "windowdefinition.h"

#include <QWidget>

#include <vector>

// The one window of either edition, built by LoadStartupWindow from a window definition. It
// knows its controls by name, the definition each was made from, and the handlers bound to
// their events, and nothing of what the handlers do. It keeps its outer size, frame and title
// bar included, at the defined size whatever frame the window manager gives it. Tab and
// Shift+Tab are Qt's own focus chain over the controls in creation order; the window itself
// handles only Esc.
class MainWindow : public QWidget
{
public:
    struct Control
    {
        const ControlDefinition &definition; // the window's own definition's row
        QWidget *widget;
    };

    explicit MainWindow(WindowDefinition definition);

    const WindowDefinition &definition() const { return m_definition; }

    // definition is a row of definition().controls.
    void addControl(const ControlDefinition &definition, QWidget *widget);
    QWidget *control(const QString &name) const;
    template<typename Control>
    Control *control(const QString &name) const
    {
        return qobject_cast<Control *>(control(name));
    }

    // In creation order.
    const std::vector<Control> &controls() const { return m_controls; }

    // Among definition().bindings, which the loader has checked.
    const EventHandler *handlerFor(const QString &source, WindowEvent event) const;

    // Shows the window with its frame centred on the whole primary screen.
    void showCentred();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void keepOuterSize();
    bool focusIsInAWebPane() const;

    const WindowDefinition m_definition;
    std::vector<Control> m_controls;
    bool m_centred = false;
};

// Calls the handler bound to this event of the window (empty source) or of one of its
// controls, and returns when it has returned; does nothing when none is bound.
void FireEvent(MainWindow &window, const QString &source, WindowEvent event);
