#pragma once

#include <QString>

// The maker's addresses and the banner's line, fixed when the full edition is built. Without
// a page of the maker's the pane starts at the program's own, built into it; without an
// address of the maker's the banner leads to that page too (panecontrols.h).
QString StartPageAddress();
QString OwnStartPageAddress();
QString LinkCaption();
QString LinkAddress();
