// The codes of the terminal curses holds, read from its terminfo description.
#pragma once

#include "terminal/cell_look.h"

namespace quorven {

// A string capability of the terminal description in use; nullptr when it has none.
const char* Capability(const char* name);

// The current terminal's codes for the last screen, padding applied as curses
// would send it. Curses must hold the terminal (after endwin, before delscreen).
TerminalCodes CurrentTerminalCodes();

// The codes that give the terminal back as they leave it at the end: attributes
// off, the cursor shown, the keypad out of its transmit mode and the normal
// screen back. Curses must hold the terminal.
std::string ReleaseCodes();

}  // namespace quorven
