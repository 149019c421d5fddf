// What the terminal's description says: whether the type can be used, and the
// key strings it lists.
#pragma once

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace quorven {

// Looks the terminal type of TERM up without sending anything to the terminal,
// and keeps its description loaded for the rest of the run. Throws std::runtime_error, naming the type and the one that
// serves, when the type is unknown or cannot place the cursor or clear the screen.
void CheckTerminalType();

// "cannot use the terminal type" with the type of TERM, and the type that serves.
std::string UnusableTypeMessage();

// The key strings the current terminal's description lists (once CheckTerminalType has loaded it).
std::vector<KeyString> TerminalKeyStrings();

}  // namespace quorven
