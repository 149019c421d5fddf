// The codes of the terminal curses holds, read from its terminfo description.
#pragma once

#include "platform/cell_look.h"

namespace quorven {

// The current terminal's codes for the last screen, padding applied as curses
// would send it. Curses must hold the terminal (after endwin, before delscreen).
TerminalCodes CurrentTerminalCodes();

}  // namespace quorven
