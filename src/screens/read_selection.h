// The selection prompt shared by the main menu, the category screen and the
// return dialog.
#pragma once

#include <functional>

#include "run/run_state.h"

namespace quorven {

// An answer the prompt hands back: "D" (DisplayRequested, SelectionValue 0),
// the empty answer (SelectionValue 0), an entry number from 1 to the limit,
// or "F" where the caller takes it (FinancesRequested, SelectionValue 0).
struct Selection {
  int SelectionValue = 0;
  bool DisplayRequested = false;
  bool FinancesRequested = false;
};

// The dialog that "R" opens on a category screen, for the page on show.
using ReturnDialog = std::function<void()>;

// Reads answers at row 23 until one passes, and returns it: numbers are made
// whole and must lie from 1 to selection_limit. "R" runs the return dialog
// (when there is none, as on the main menu, "R" only asks again) and reads on.
// "F" is handed back only when finances_key is set; otherwise it is refused
// like any other text. Throws RunEnded after the farewell screen on "Q"; while
// a change is not kept in the run's purse, only after a second "Q" (see
// QuitMayEnd), and an answer in between is taken as usual.
Selection ReadSelection(Run& run, int selection_limit, const ReturnDialog& return_dialog = nullptr,
                        bool finances_key = false);

}  // namespace quorven
