#pragma once

#include "nearmissfold.h"

#include <QString>

// The words for a kind of near miss, in the notice after a run and in the list of unmatched
// lines: a short label, and what it takes in, for a tooltip.
struct NearMissWords
{
    QString label;
    QString detail;
};

NearMissWords WordsOf(NearMissKind kind);
