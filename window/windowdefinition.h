#pragma once

#include <QKeySequence>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class MainWindow;
class QWidget;

// What a control is, for the code that treats one kind apart: the window's Esc leaves a web
// pane's keys to its page, and the full edition's created handler finds its pane.
enum class ControlKind { EditBox, Label, MultiLineLabel, PushButton, LinkBanner, WebPane };

struct ControlDefinition;

// Gives the new control, a child of parent, or nullptr when it cannot be made.
using ControlFactory = std::function<QWidget *(const ControlDefinition &, QWidget *parent)>;

struct ControlDefinition
{
    QString name;
    ControlKind kind;
    ControlFactory make;
    QRect place; // relative to the window's client area
    QString text;
    bool tabStop;
};

enum class WindowEvent { Created, Click };

using EventHandler = std::function<void(MainWindow &)>;

struct EventBinding
{
    QString source; // a control's name; empty for the window itself
    WindowEvent event;
    EventHandler handler;
};

// Keys that click a push button from anywhere in the window, as the mouse does: the button's
// click event fires and its bound handler runs; nothing happens while the button is disabled.
// A focused control that claims one of the keys for itself keeps it (ShortcutOverride).
struct ButtonKeys
{
    QString button; // a push button's name
    QList<QKeySequence> keys;
};

// One edition's main window as data: its settings, its controls in creation order with the
// factory of each, the handlers bound to its events and the keys that click its buttons. An
// edition's table is the one place that ties its window together.
struct WindowDefinition
{
    QString caption;
    QSize outerSize; // frame and title bar included
    bool escapeCloses;
    std::vector<ControlDefinition> controls;
    std::vector<EventBinding> bindings;
    std::vector<ButtonKeys> buttonKeys;
};
