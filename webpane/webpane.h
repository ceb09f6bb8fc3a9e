#pragma once

#include <QFrame>
#include <QString>

class QWebEngineView;

// A framed child holding a web view that fills it. It takes the focus for the view, and keys
// that reach the view go to the page: the page moves Tab and Shift+Tab among its own links
// and fields, and only past its last (first) one does the engine pass the focus on along the
// window's focus chain, to the control after (before) the pane. In the full edition's window
// that is 编辑框1 for Tab and 按钮1 for Shift+Tab, as the window's own Tab cycle runs. F5 is
// the page's, as in a browser: what the page leaves of it reloads the page, and it never
// reaches the window, whose F5 starts a run. While the focus is inside, the pane shows the
// window's focus mark.
class WebPane : public QFrame
{
    Q_OBJECT

public:
    // Gives nullptr when the browser engine cannot start in this process.
    static WebPane *create(QWidget *parent);

    QWebEngineView &view() const { return *m_view; }

    // Starts loading address and returns at once; nothing is told of how the load ends.
    void loadPage(const QString &address);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit WebPane(QWidget *parent);

    QWebEngineView *m_view;
};
