#include "wrappingbutton.h"

#include "focusmark.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the face and the frame; the caption and the focus mark are drawn here.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(room, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), caption,
                         QPalette::ButtonText);
    if (hasFocus())
        DrawFocusMark(painter, rect().adjusted(FocusMarkInset, FocusMarkInset, -FocusMarkInset, -FocusMarkInset),
                      palette());
}
