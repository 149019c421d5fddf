// The selection prompt: reads answers on row 23 until one its caller can use.
#include "screens/read_selection.h"

#include "console/failure.h"
#include "console/line_input.h"
#include "console/number_form.h"
#include "screens/farewell_screen.h"
#include "screens/prompt_row.h"
#include "screens/purse_notice.h"

namespace quorven {
namespace {

void WriteLabel(Run& run) {
  run.Console.SetTextColor(run.Catalogue.ForeColor);
  run.Console.MoveCursor(kPromptRow, kPromptLabelColumn);
  run.Console.WriteText("INPUT SELECTION:");
  run.Console.WriteLineEnd();
}

}  // namespace

Selection ReadSelection(Run& run, int selection_limit, const ReturnDialog& return_dialog, bool finances_key) {
  Console& console = run.Console;
  WriteLabel(run);
  ShowPurseNotice(run);
  bool quit_warned = false;  // the last answer was a "Q" that did not end the run
  for (;;) {
    console.SetTextColor(run.Catalogue.AccentColor);
    console.MoveCursor(kPromptRow, kPromptAnswerColumn);
    const std::string answer = FirstField(ReadLine(console, run.Host));
    console.MoveCursor(kPromptRow, kPromptAnswerColumn);
    console.WriteText("   ");
    console.WriteLineEnd();

    const long double read = NumberFromText(answer);
    if (answer == "D" || answer == "d") return Selection{0, true};
    if (answer == "Q" || answer == "q") {
      if (quit_warned || QuitMayEnd(run)) {
        ShowFarewellScreen(run);
        throw RunEnded{0};
      }
      quit_warned = true;
      continue;
    }
    if (quit_warned) {
      quit_warned = false;
      ShowPurseNotice(run);
    }
    if (finances_key && (answer == "F" || answer == "f")) return Selection{0, false, true};
    if (answer == "R" || answer == "r") {
      if (return_dialog) return_dialog();
      WriteLabel(run);
      continue;
    }
    // The limits hold for the answer as typed: 3.4 is no entry of a list of 3.
    if (!(read >= 0 && read <= selection_limit)) {
      Beep(run.Host);
      continue;
    }
    // Every caller uses the value as an entry number, so it is made whole here:
    // 2.6 names entry 3, and anything up to a half names none, so it is refused.
    const long double value = NearestWhole(read);
    if (!answer.empty() && value == 0) {
      Beep(run.Host);
      continue;
    }
    return Selection{static_cast<int>(value), false};
  }
}

}  // namespace quorven
