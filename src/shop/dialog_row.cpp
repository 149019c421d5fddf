// The shared steps of the dialogs on row 23.
#include "shop/dialog_row.h"

#include "console/line_input.h"
#include "console/number_form.h"

namespace quorven {

// An entry that single precision cannot hold comes back as nothing, so callers must test for that
// apart from zero.
std::optional<float> ReadDialogNumber(Run& run, std::string_view label) {
  Console& screen = run.Console;
  screen.SetTextColor(run.Catalogue.ForeColor);
  WriteAt(screen, 23, 32, label);
  screen.SetTextColor(run.Catalogue.AccentColor);
  screen.MoveCursor(23, 49);
  const std::optional<float> number = ToSingle(ReadNumberEntry(screen, run.Host));
  screen.SetTextColor(run.Catalogue.ForeColor);
  // Three cells of the answer are blanked here, while the label at column 32 stays.
  WriteAt(screen, 23, 49, "   ");
  return number;
}

void ShowDialogMessage(Run& run, std::string_view message, PauseLength pause) {
  Beep(run.Host);
  WriteAt(run.Console, 23, 32, message);
  run.Host.Pause(pause);
}

}  // namespace quorven
