// Keeping the run's purse after each change, and row 24 while a change is
// not kept.
#pragma once

#include "run/run_state.h"

namespace quorven {

// Hands the money and the purchases to the run's purse, when it has one. A
// failure is told on row 24 at once; a success after one blanks the row.
// Called right after each change, before anything waits: the terminal shows
// the console only while the run waits, so no change shows before it is kept.
void KeepPurse(Run& run);

// While a change is not kept: row 24 holds "PURSE NOT SAVED: " and why, cut
// to 79 columns, in ForeColor. Nothing otherwise.
void ShowPurseNotice(Run& run);

// For "Q": true when the run may end now. While a change is not kept, the
// purse is tried once more; when that fails too, row 24 warns that a second
// "Q" quits, and false is returned.
bool QuitMayEnd(Run& run);

}  // namespace quorven
