#include "controls.h"

#include "boxfiles.h"
#include "editbox.h"
#include "wrappingbutton.h"

#include <QLabel>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace {

// A definition's texts break lines with CR LF, as the boxes' texts do; on screen that is a
// new line.
QString DisplayText(const QString &text)
{
    QString shown = text;
    shown.replace(u"\r\n"_s, u"\n"_s);
    return shown;
}

// A control without a tab stop still takes the focus when clicked; Qt's Tab and Shift+Tab
// pass it by.
Qt::FocusPolicy FocusPolicyOf(const ControlDefinition &definition)
{
    return definition.tabStop ? Qt::StrongFocus : Qt::ClickFocus;
}

QLabel *MakeAnyLabel(const ControlDefinition &definition, QWidget *parent)
{
    auto *label = new QLabel(DisplayText(definition.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

QWidget *MakeEditBox(const ControlDefinition &definition, QWidget *parent)
{
    // The box wraps at its edge, has no scroll bars, shows its selection only while it has the
    // focus and leaves Tab and Shift+Tab to the focus chain, all of its own.
    auto *box = new EditBox(parent);
    LetFilesInAndOut(*box);
    box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    box->setFocusPolicy(FocusPolicyOf(definition));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    return box;
}

QWidget *MakeLabel(const ControlDefinition &definition, QWidget *parent)
{
    QLabel *label = MakeAnyLabel(definition, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    return label;
}

QWidget *MakeMultiLineLabel(const ControlDefinition &definition, QWidget *parent)
{
    QLabel *label = MakeAnyLabel(definition, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QWidget *MakePushButton(const ControlDefinition &definition, QWidget *parent)
{
    auto *button = new WrappingButton(DisplayText(definition.text), parent);
    // Never the default button: Enter must not press it from anywhere in the window.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(FocusPolicyOf(definition));
    return button;
}
