#pragma once

#include <QMargins>

class QWindow;

// The frame that the window manager draws around a top-level window, in the desktop's pixels:
// the pixels that the window manager measures its frame in, which the program's own scale
// (QT_SCALE_FACTOR) does not enlarge. With that scale at 2 the frame of one device pixel at the
// sides and 20 at the top stays 1 and 20, where Qt's frameMargins() gives it in the program's
// pixels, halved and rounded (1 and 10). None until the window manager has framed the window.
QMargins DesktopFrame(const QWindow &window);
