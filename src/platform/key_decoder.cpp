// The key tables: the control codes that mean something else, and the curses
// codes of the keys that have a soft code of their own.
#include "platform/key_decoder.h"

#include <curses.h>

#include "console/keys.h"

namespace quorven {
namespace {

struct KeyMapping {
  int From;
  int To;
};

// Control codes that are not handed over as themselves.
constexpr KeyMapping kControlCodes[] = {
    {'\n', kKeyEnter},  // Enter, where the terminal sends line feed
    {0, kKeyOther},     // Ctrl-Space: a key, but code 0 is no key code
};

// Curses key codes with a soft code (or a control code) of their own.
constexpr KeyMapping kCursesKeys[] = {
    {KEY_ENTER, kKeyEnter},          // keypad Enter
    {KEY_BACKSPACE, kKeyBackspace},  // whatever the terminal calls backspace
    {KEY_LEFT, kKeyLeft},
    {KEY_RIGHT, kKeyRight},
    {KEY_UP, kKeyUp},
    {KEY_DOWN, kKeyDown},
    {KEY_HOME, kKeyHome},
    {KEY_END, kKeyEnd},
    {KEY_PPAGE, kKeyPageUp},
    {KEY_NPAGE, kKeyPageDown},
    {KEY_IC, kKeyInsert},
    {KEY_DC, kKeyDelete},
    {KEY_BTAB, kKeyTab},  // Shift-Tab
    {KEY_A1, kKeyHome},   // the keypad's corners, where the terminal tells them apart
    {KEY_A3, kKeyPageUp},
    {KEY_C1, kKeyEnd},
    {KEY_C3, kKeyPageDown},
};

}  // namespace

int DecodeCharacter(char32_t character) {
  for (const KeyMapping& mapping : kControlCodes)
    if (static_cast<char32_t>(mapping.From) == character) return mapping.To;
  if (character < 128) return static_cast<int>(character);
  return kKeyOther;  // no code page 437 key a line input takes
}

std::optional<int> DecodeFunctionKey(int curses_key) {
  if (curses_key == KEY_RESIZE) return std::nullopt;
  for (const KeyMapping& mapping : kCursesKeys)
    if (mapping.From == curses_key) return mapping.To;
  if (curses_key >= KEY_F0 && curses_key <= KEY_F(63)) return kKeyFunction;
  return kKeyOther;
}

}  // namespace quorven
