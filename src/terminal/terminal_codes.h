// The codes of the terminal in use, read from its terminfo description.
#pragma once

#include <string>

#include "terminal/cell_look.h"

namespace quorven {

// A string capability of the terminal description in use; nullptr when it has none.
const char* Capability(const char* name);
// The same as it goes to the terminal, its padding worked out; empty when it has none.
std::string SentCapability(const char* name);
// A code, filled or not, as it goes to the terminal, its padding worked out;
// empty for none.
std::string WithPadding(const char* code);
// The cursor to (row, column), both from 1, padding applied; empty without
// cursor addressing.
std::string MoveCode(int row, int column);
// A numeric capability; -1 when it has none.
int NumberCapability(const char* name);

// The current terminal's codes for the last screen, padding applied.
TerminalCodes CurrentTerminalCodes();

// The codes that give the terminal back as they leave it at the end: attributes
// off, the cursor shown, the keypad out of its transmit mode and the normal
// screen back.
std::string ReleaseCodes();

}  // namespace quorven
