// The life of one run: start-up in its fixed order, then the main menu and the
// category screens until the user quits.
#pragma once

#include <string>

#include "run/run_state.h"

namespace quorven {

// How a run ended: ExitStatus 0 after the farewell screen, 1 after a fatal
// message, which FatalMessage then holds as the screen shows it (code page 437).
struct RunOutcome {
  int ExitStatus = 0;
  std::string FatalMessage;
};

// Runs the program on an already prepared console, to its end.
RunOutcome RunProgram(Run& run);

// Shows the screens after loading: the title, the finances, then the main
// menu and the category screens without end. Never returns: throws RunEnded.
[[noreturn]] void RunScreens(Run& run);

// Shows the main menu, with the purchases report (screen or printer) on "D"
// or an empty answer and the menu afresh after it; returns once a category is
// chosen.
void ChooseCategory(Run& run);

// Shows the category screen, with the purchases on the screen on "D" and the
// category afresh after them; returns when the user leaves it with an empty
// answer.
void BrowseCategory(Run& run);

}  // namespace quorven
