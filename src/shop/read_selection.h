// The selection prompt shared by the main menu, the category screen and the
// return dialog.
#pragma once

#include "frame/run_state.h"

namespace quorven {

// Reads answers at row 23 until one passes; sets SelectionValue and
// DisplayRequested. "Q" ends the run (throws RunEnded after the farewell).
void ReadSelection(Run& run);

}  // namespace quorven
