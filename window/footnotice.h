#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

// A short notice along the foot of a control, over its last lines, for a few seconds and for
// as long as the pointer rests on it: a label of its own above the control, inside the
// control's frame, so that it moves and covers no other control and no caption. It takes no
// focus, so the Tab cycle stays as it is. A link in its text is offered as one
// (linkActivated). Screen readers are told as it shows: its accessible role is a
// notification, named by the notice's plain text.
class FootNotice : public QLabel
{
    Q_OBJECT

public:
    // A child of the control's parent; hidden until showText().
    explicit FootNotice(QWidget &control);

    // Shows richText over the foot of the control; plainText is what screen readers are told.
    void showText(const QString &richText, const QString &plainText);
    QString plainText() const { return accessibleName(); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void placeAtFoot();

    QPointer<QWidget> m_control;
    QTimer m_shown;
};
