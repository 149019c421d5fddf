// The steps the purchase and return dialogs share on row 23 of the category screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/item_line.h"
#include "run/run_state.h"

namespace quorven {

// The 16-character label at column 32 in ForeColor, then a number read at
// column 49 in AccentColor, whose first three characters are blanked in
// ForeColor afterwards. Nothing when the number lies beyond single precision.
std::optional<float> ReadDialogNumber(Run& run, std::string_view label);

// With the notes shown (RunOptions::ShowNotes), row 24 names the item a dialog
// asks about, in ForeColor: its name, two blanks, its price text as the list
// shows it and, when it has a note, two blanks and the note. Within 79 columns
// the note is cut first; the price is shown whole, or not at all when the name
// leaves no room for it; the name is cut last. The row blanks once the dialog
// ends (or shows the purse's notice, while a change is not kept: see
// ShowPurseNotice); without the notes, nothing is written but that notice.
void ShowItemNote(Run& run, const ItemParts& item);
void BlankItemNote(Run& run);

// A refusal: bell, the message at column 32, and a pause during which no key is read.
void ShowDialogMessage(Run& run, std::string_view message, PauseLength pause);

}  // namespace quorven
