// The key tables: what each terminal input becomes for the line input.
#include "platform/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "console/keys.h"

namespace quorven {
namespace {

TEST(DecodeCharacter, PrintableControlAndForeignCharacters) {
  struct Case {
    char32_t Input;
    // Either the character's own code or one of the kKey constants; both share the one int that
    // the line input receives.
    int Key;
  } cases[] = {
      {U'a', 'a'},
      {U' ', ' '},
      {U'~', '~'},
      {U'5', '5'},
      {U'\r', kKeyEnter},
      {U'\n', kKeyEnter},
      {8, kKeyBackspace},
      {127, kKeyRubout},
      {27, kKeyEscape},
      {9, kKeyTab},
      {1, 1},
      {26, 26},                // Ctrl-A, Ctrl-Z as themselves: keys the line input ignores
      {0, kKeyOther},          // Ctrl-Space
      {U'\u00e9', kKeyOther},  // é: no key the console's line input takes
      {U'\u2500', kKeyOther},
      {U'\U0001F600', kKeyOther},
      {128, kKeyOther},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeCharacter(c.Input), c.Key) << "input " << static_cast<long>(c.Input);
}

TEST(DecodeCharacter, OnlyPrintableAsciiReachesTheLineInputAsText) {
  // The range takes in the controls, accented letters and line-drawing characters. Equality is
  // checked both ways: printable ASCII must stay printable, and no kKey constant returned for
  // another input may count as printable, or it would be typed as text.
  for (char32_t c = 0; c < 0x3000; ++c) {
    int key = DecodeCharacter(c);
    EXPECT_EQ(IsPrintableKey(key), c >= 32 && c <= 126) << static_cast<long>(c);
  }
}

TEST(DecodeFunctionKey, CursorAndFunctionKeys) {
  struct Case {
    // A curses key code, which is a separate input from a character. Back-tab gives the plain tab
    // key, while a shifted arrow becomes kKeyOther and does not move like the unshifted one.
    int Input;
    int Key;
  } cases[] = {
      {KEY_ENTER, kKeyEnter},    {KEY_BACKSPACE, kKeyBackspace},
      {KEY_LEFT, kKeyLeft},      {KEY_RIGHT, kKeyRight},
      {KEY_UP, kKeyUp},          {KEY_DOWN, kKeyDown},
      {KEY_HOME, kKeyHome},      {KEY_END, kKeyEnd},
      {KEY_PPAGE, kKeyPageUp},   {KEY_NPAGE, kKeyPageDown},
      {KEY_IC, kKeyInsert},      {KEY_DC, kKeyDelete},
      {KEY_BTAB, kKeyTab},       {KEY_F(1), kKeyFunction},
      {KEY_F(12), kKeyFunction}, {KEY_F(63), kKeyFunction},
      {KEY_F0, kKeyFunction},    {KEY_B2, kKeyOther},
      {KEY_MOUSE, kKeyOther},    {KEY_SRIGHT, kKeyOther},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeFunctionKey(c.Input), c.Key) << "curses key " << c.Input;
}

// Curses reports a changed window size through the same call as keys. The empty result keeps it
// apart from kKeyOther, which still counts as a key pressed.
TEST(DecodeFunctionKey, AResizeIsNoKey) { EXPECT_FALSE(DecodeFunctionKey(KEY_RESIZE).has_value()); }

}  // namespace
}  // namespace quorven
