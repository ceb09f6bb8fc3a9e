#include "panefocusmark.h"

#include "focusmark.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class PaneFocusMark : public QWidget
{
public:
    // Made after the pane's view, and so stacked above it.
    explicit PaneFocusMark(QWidget &pane)
        : QWidget(&pane)
        , m_pane(pane)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        // The application's focus, not the pane's: the engine gives it to a widget of its own
        // inside the view, which it may make anew, and it is nowhere while the window is inactive.
        connect(qApp, &QApplication::focusChanged, this, &PaneFocusMark::follow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        DrawFocusMark(painter, rect(), palette());
    }

private:
    void follow(QWidget *, QWidget *now)
    {
        const bool inside = now && (now == &m_pane || m_pane.isAncestorOf(now));
        if (inside == isVisible())
            return;
        // The pane has its place only once the window's loader has put it there.
        if (inside)
            setGeometry(m_pane.rect());
        setVisible(inside);
    }

    QWidget &m_pane;
};

} // namespace

void MarkFocusOf(QWidget &pane)
{
    new PaneFocusMark(pane);
}
