// What the terminal's description says before and after curses takes the
// terminal over: whether the type can be used, and the key strings it lists.
#pragma once

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace quorven {

// Looks the terminal type of TERM up without sending anything to the terminal.
// Throws std::runtime_error, naming the type and the one that serves, when the
// type is unknown or cannot place the cursor or clear the screen.
void CheckTerminalType();

// "cannot use the terminal type" with the type of TERM, and the type that serves.
std::string UnusableTypeMessage();

// The key strings the current terminal's description lists (curses must have
// taken the terminal over).
std::vector<KeyString> TerminalKeyStrings();

}  // namespace quorven
