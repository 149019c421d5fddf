// The selection prompt shared by the main menu, the category screen and the
// return dialog.
#pragma once

#include "run/run_state.h"

namespace quorven {

// The dialog that "R" opens: the return dialog, handed in by the screens that
// ask, since it asks for its item with this same prompt.
using ReturnDialog = void (*)(Run& run);

// Reads answers at row 23 until one passes; sets SelectionValue and
// DisplayRequested. "R" runs the return dialog and reads on; "Q" ends the run
// (throws RunEnded after the farewell).
void ReadSelection(Run& run, ReturnDialog return_dialog);

}  // namespace quorven
