// The steps the purchase and return dialogs share on row 23 of the category screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "run/run_state.h"

namespace quorven {

// The 16-character label at column 32 in ForeColor, then a number read at
// column 49 in AccentColor, whose first three characters are blanked in
// ForeColor afterwards. Nothing when the number lies beyond single precision.
std::optional<float> ReadDialogNumber(Run& run, std::string_view label);

// With the notes shown (RunOptions::ShowNotes), row 24 holds the note of the
// item a dialog asks about, cut to 79 columns in ForeColor, and blanks once the
// dialog ends (or the purse's notice, while a change is not kept: see
// ShowPurseNotice); without them, nothing is written but that notice.
void ShowItemNote(Run& run, const std::string& note);
void BlankItemNote(Run& run);

// A refusal: bell, the message at column 32, and a pause during which no key is read.
void ShowDialogMessage(Run& run, std::string_view message, PauseLength pause);

}  // namespace quorven
