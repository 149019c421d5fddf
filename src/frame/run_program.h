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

// The screens after loading: the title, the finances, then the main menu and
// the category screens without end; only RunEnded leaves it.
void RunScreens(Run& run);

// The main menu until a category is chosen, with the purchases report (screen
// or printer) on "D" or an empty answer and the menu afresh after it.
void ChooseCategory(Run& run);

// The category screen until the user leaves it with an empty answer, with the
// purchases on the screen on "D" and the category afresh after them.
void BrowseCategory(Run& run);

}  // namespace quorven
