// What the terminal's description says: the key strings it lists.
#pragma once

#include <vector>

#include "platform/key_decoder.h"

namespace quorven {

// The key strings the current terminal's description lists (curses must have
// taken the terminal over).
std::vector<KeyString> TerminalKeyStrings();

}  // namespace quorven
