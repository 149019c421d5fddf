// The life of one run: start-up in its fixed order, then the main menu and the
// category screens until the user quits.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "frame/load_catalogue.h"
#include "run/run_state.h"

namespace quorven {

// How a run ended: ExitStatus 0 after the farewell screen, 1 after a fatal
// message, which FatalMessage then holds as the screen shows it (code page 437).
struct RunOutcome {
  RunOutcome() = default;
  RunOutcome(int exit_status, std::string fatal_message, std::optional<LoadingFailure> loading_problem = std::nullopt)
      : ExitStatus(exit_status), FatalMessage(std::move(fatal_message)), LoadingProblem(std::move(loading_problem)) {}

  int ExitStatus = 0;
  std::string FatalMessage;
  // The problem of the shop's files the loading stopped at, when it stopped.
  std::optional<LoadingFailure> LoadingProblem;
};

// Runs the program on an already prepared console, to its end.
RunOutcome RunProgram(Run& run);

// Shows the screens after loading: the title, the finances (or, with a purse
// that was there, its money and purchases), then the main menu and the
// category screens without end. Never returns: throws RunEnded.
[[noreturn]] void RunScreens(Run& run);

// Shows the main menu, with the purchases report (screen or printer) on "D"
// or an empty answer, found coins on "F" with a purse, and the menu afresh
// after either; returns the category chosen.
int ChooseCategory(Run& run);

// Shows the category's screen, with the purchases on the screen on "D" and the
// category afresh after them; returns when the user leaves it with an empty
// answer.
void BrowseCategory(Run& run, int category);

}  // namespace quorven
