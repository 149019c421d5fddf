// The shared steps of the dialogs on row 23.
#include "screens/dialog_row.h"

#include "console/line_input.h"
#include "console/number_form.h"
#include "screens/prompt_row.h"

namespace quorven {

std::optional<float> ReadDialogNumber(Run& run, std::string_view label) {
  Console& screen = run.Console;
  screen.SetTextColor(run.Catalogue.ForeColor);
  WriteAt(screen, kPromptRow, kPromptLabelColumn, label);
  screen.SetTextColor(run.Catalogue.AccentColor);
  screen.MoveCursor(kPromptRow, kPromptAnswerColumn);
  const std::optional<float> number = ToSingle(ReadNumberEntry(screen, run.Host));
  screen.SetTextColor(run.Catalogue.ForeColor);
  WriteAt(screen, kPromptRow, kPromptAnswerColumn, "   ");
  return number;
}

void ShowDialogMessage(Run& run, std::string_view message, PauseLength pause) {
  Beep(run.Host);
  WriteAt(run.Console, kPromptRow, kPromptLabelColumn, message);
  run.Host.Pause(pause);
}

}  // namespace quorven
