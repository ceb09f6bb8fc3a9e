#pragma once

#include <QString>

// The maker's addresses and the banner's line, fixed when the full edition is built.
QString StartPageAddress();
QString LinkCaption();
QString LinkAddress();
