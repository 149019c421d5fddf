// The return dialog.
#pragma once

#include "run/run_state.h"

namespace quorven {

// Asks on row 23 for an item of the category on show (with the prompt's
// selection_limit) and the number returned, then refunds it and lowers or
// removes its purchase record; refusals ring the bell and change nothing.
void ReturnItem(Run& run, int selection_limit);

}  // namespace quorven
