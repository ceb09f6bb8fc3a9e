#pragma once

#include "windowdefinition.h"

class QWidget;

// Called in main() before the application object exists, which the browser engine needs.
void PrepareForWebPanes();

// Factories of the full edition's own control kinds. The banner is this build's
// (makersite.h): MakeLinkBannerFor with the maker's address and line.
QWidget *MakeWebPane(const ControlDefinition &definition, QWidget *parent);
QWidget *MakeLinkBanner(const ControlDefinition &definition, QWidget *parent);

// The banner of a maker with a site at address: a press opens it in the user's browser, and
// the banner's line is caption, or the address itself when caption is empty. Without an
// address there is no site to lead to: the banner leads to the program's own page of
// instructions instead, which a press shows in the window's web pane, and says so.
QWidget *MakeLinkBannerFor(const QString &address, const QString &caption, QWidget *window);
