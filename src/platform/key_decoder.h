// Terminal input as the key codes of the keyboard: characters and the curses
// codes of function and cursor keys, decoded by table.
#pragma once

#include <optional>

namespace quorven {

// A character the terminal sent: printable ASCII as itself, Enter (CR or LF) as
// kKeyEnter, other control codes as themselves, anything else as kKeyOther.
int DecodeCharacter(char32_t character);

// A curses key code (KEY_LEFT, KEY_F(1) ...) as a soft key code; nothing for a
// change of window size, which is no key press.
std::optional<int> DecodeFunctionKey(int curses_key);

}  // namespace quorven
