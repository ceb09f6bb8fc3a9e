#include "footnotice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>

namespace {

// Long enough to read two or three lines, short enough not to stand over the text for long.
constexpr std::chrono::milliseconds ShownFor{8000};

// A label as screen readers know it is static text, which they read when asked; a notice is
// read out when it shows.
class AccessibleNotice : public QAccessibleWidget
{
public:
    explicit AccessibleNotice(FootNotice *notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }
};

QAccessibleInterface *NoticeInterface(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(FootNotice::staticMetaObject.className()))
        return new AccessibleNotice(static_cast<FootNotice *>(object));
    return nullptr;
}

} // namespace

FootNotice::FootNotice(QWidget &control)
    : QLabel(control.parentWidget())
    , m_control(&control)
{
    static const bool factoryInstalled = (QAccessible::installFactory(NoticeInterface), true);
    Q_UNUSED(factoryInstalled);

    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setFocusPolicy(Qt::NoFocus);
    setMargin(2);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    hide();

    m_shown.setSingleShot(true);
    m_shown.setInterval(ShownFor);
    connect(&m_shown, &QTimer::timeout, this, &QWidget::hide);
}

void FootNotice::showText(const QString &richText, const QString &plainText)
{
    // Tells screen readers, even when the text is what it was: a run that did the same again
    // is news too.
    setAccessibleName(plainText);
    setText(richText);
    placeAtFoot();
    raise();
    show();
    m_shown.start();
}

void FootNotice::enterEvent(QEnterEvent *event)
{
    m_shown.stop();
    QLabel::enterEvent(event);
}

void FootNotice::leaveEvent(QEvent *event)
{
    m_shown.start();
    QLabel::leaveEvent(event);
}

void FootNotice::placeAtFoot()
{
    if (!m_control)
        return;
    const auto *frame = qobject_cast<const QFrame *>(m_control.data());
    const int inset = frame ? frame->frameWidth() : 0;
    const QRect inside = m_control->geometry().adjusted(inset, inset, -inset, -inset);
    const int height = std::min(heightForWidth(inside.width()), inside.height());
    setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
}
