// The failure handler and its messages.
#include "run/failure_handler.h"

#include "console/line_input.h"

namespace quorven {
namespace {

// A failure that trying again cannot mend: named with its file and reason.
std::string PermanentFailureMessage(const Failure& failure) {
  if (failure.File.empty()) return failure.Reason;
  if (failure.Line > 0) return failure.File + " line " + std::to_string(failure.Line) + ": " + failure.Reason;
  return failure.File + ": " + failure.Reason;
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
  if (failure.Kind != FailureKind::FileNotFound) EndWithMessage(run, PermanentFailureMessage(failure));
  // The file is named as looked for: QUORVEN.CFG, or a category file as
  // QUORVEN.CFG writes it. Three texts, so that a long name that does not fit
  // after "Cannot Find " starts the next row.
  EndWithMessage(run, {"Cannot Find ", failure.File, "!"});
}

}  // namespace quorven
