// The failure handler and its messages.
#include "run/failure_handler.h"

#include "console/cp437.h"
#include "console/keys.h"
#include "console/line_input.h"

namespace quorven {
namespace {

// A failure that trying again cannot mend: named with its file and reason.
std::string PermanentFailureMessage(const Failure& failure) {
  if (failure.File.empty()) return failure.Reason;
  if (failure.Line > 0) return failure.File + " line " + std::to_string(failure.Line) + ": " + failure.Reason;
  return failure.File + ": " + failure.Reason;
}

// The reason comes from the print system or the file system: shown glyph by
// glyph, on one row of its own below the message.
void ShowPrinterMessage(Run& run, const std::string& reason) {
  Console& console = run.Console;
  console.ClearScreen();
  Beep(run.Host);
  console.WriteText("Please Check Printer");
  console.WriteLineEnd();
  console.WriteText("Press any key to Continue.");
  console.WriteLineEnd();
  console.WriteText("(Esc gives up printing; your purchases are kept.)");
  console.WriteLineEnd();
  if (reason.empty()) return;
  console.WriteText(Cp437FromUtf8(reason).substr(0, kColumns));
  // A reason that fills the row has moved the cursor to the next one already.
  if (console.CursorColumn() != 1) console.WriteLineEnd();
}

}  // namespace

void EndWithMessage(Run& run, const std::string& message) { EndWithMessage(run, {std::string_view(message)}); }

void EndWithMessage(Run& run, std::initializer_list<std::string_view> texts) {
  run.Console.ClearScreen();
  Beep(run.Host);
  std::string message;
  for (std::string_view text : texts) {
    run.Console.WriteText(text);
    message += text;
  }
  run.Console.WriteLineEnd();
  throw RunEnded{1, message};
}

void HandleFailure(Run& run, const Failure& failure) {
  switch (failure.Kind) {
    case FailureKind::FileNotFound:
      if (!run.ConfigFileOpened) EndWithMessage(run, "Cannot Find QUORVEN.CFG!");
      // Three texts, so that a long name that does not fit after "Cannot Find " starts the next row.
      EndWithMessage(run, {"Cannot Find ", run.Catalogue.CategoryFiles[run.LoadingCategory], "!"});
    case FailureKind::PrinterTimeOut:
      ShowPrinterMessage(run, failure.Reason);
      if (run.Host.ReadKey() == kKeyEscape) throw PrintingAbandoned{};
      return;  // the print job is handed over again
    default:
      EndWithMessage(run, PermanentFailureMessage(failure));
  }
}

}  // namespace quorven
