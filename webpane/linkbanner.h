#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// One line of text that opens a web address in the user's browser when pressed. It paints
// itself from two flags: Hot while the pointer is over it (it holds the pointer grab then, so
// that it sees the pointer leave), Visited after a press whose open succeeded.
class LinkBanner : public QWidget
{
    Q_OBJECT

public:
    static constexpr QColor NormalColor{0, 0, 255};
    static constexpr QColor VisitedColor{128, 0, 0};
    static constexpr QColor HoverColor{51, 153, 255};

    LinkBanner(const QString &caption, const QString &webAddress, QWidget *parent);

    const QString &caption() const { return m_caption; }

    // Hands the address to the user's browser; true when a program took it.
    bool openLink() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    const QString m_caption;
    const QString m_webAddress;
    bool m_hot = false;
    bool m_visited = false;
};
