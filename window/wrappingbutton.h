#pragma once

#include <QPushButton>

// A push button whose caption, centred, wraps onto further lines where one line is wider than
// the button; QPushButton itself only ever draws one line. While it has the focus it shows the
// window's focus mark inside its frame.
class WrappingButton : public QPushButton
{
public:
    // From the button's edges to its focus mark: just inside the style's outline.
    static constexpr int FocusMarkInset = 1;

    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
