#pragma once

class QWidget;

// Shows the window's focus mark round the pane while the focus is anywhere inside it, the page
// included: a child over the pane's whole place, above the page, that takes no input and draws
// only the mark. The mark covers the pane's one-pixel frame and the page's outermost pixel, so
// nothing moves or changes size when the focus comes or goes.
void MarkFocusOf(QWidget &pane);
