#pragma once

// As a Wayland client the program has its own title bar, with the close button only, where Qt
// would draw its own with minimise and maximise too: it points Qt's Wayland platform at the
// decoration plugin built beside the programs (waylandframe/) and asks for it by its key.
// Nothing changes when the user chose a decoration (QT_WAYLAND_DECORATION), on any other
// platform, where the plugin was not built or installed, or on a Qt other than the one it was
// built for: the plugin uses Qt's private interface of that one version. Called once the
// application object exists and before any window is shown.
void UseOwnWaylandFrame();
