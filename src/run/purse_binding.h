// The purse as the run holds it: its saved purchases bound to the shop's
// categories as they are now, and the run's money and purchases as a purse.
#pragma once

#include "money/purse.h"
#include "run/run_state.h"

namespace quorven {

// Sets Funds, ConverterUsed and the purchase list from a saved purse. A
// purchase goes to the first category of its saved title that sells an item
// of its name; else to the category of its saved number when that one sells
// it (a category renamed since: it keeps its saved title); else it stays
// unbound, in category 0, which no screen can return from, under its saved
// title.
void RestorePurse(Run& run, const PurseContents& saved);

// The run's money and purchases as a purse: each record under its saved
// title, or else its category's title now, and its category's number.
PurseContents PurseOf(const Run& run);

}  // namespace quorven
