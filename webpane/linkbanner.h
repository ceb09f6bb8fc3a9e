#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

// One line of text that leads somewhere when pressed: to a web address in the user's browser,
// or to a page in the window's web pane (panecontrols.h chooses). It paints itself from two
// flags: Hot while the pointer is over it (it holds the pointer grab then, so that it sees the
// pointer leave), Visited after a press whose open succeeded.
class LinkBanner : public QWidget
{
    Q_OBJECT

public:
    static constexpr QColor NormalColor{0, 0, 255};
    static constexpr QColor VisitedColor{128, 0, 0};
    static constexpr QColor HoverColor{51, 153, 255};

    // What a press opens; true when it went there.
    using Open = std::function<bool()>;

    LinkBanner(const QString &caption, Open open, QWidget *parent);

    const QString &caption() const { return m_caption; }

    bool openLink() const { return m_open(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    const QString m_caption;
    const Open m_open;
    bool m_hot = false;
    bool m_visited = false;
};
