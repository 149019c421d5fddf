// Fuzzes the terminal's key decoding, and the line input fed with what it
// decodes: only printable ASCII ever becomes text, and the input stays on the screen.
//
// Input: records of five bytes: a kind byte (even: a character, odd: a curses
// key code) and four bytes of the value.
#include <curses.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/line_input.h"
#include "platform/key_decoder.h"
#include "support/fake_host.h"

namespace {

void Check(bool condition, const char* what, long value) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s (input %ld)\n", what, value);
    std::abort();
  }
}

bool KnownKey(int key) { return (key >= 1 && key <= 127) || (key >= quorven::kKeyLeft && key <= quorven::kKeyOther); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorven::testing::FakeHost host;
  for (size_t k = 0; k + 5 <= size; k += 5) {
    uint32_t value;
    std::memcpy(&value, data + k + 1, sizeof value);
    if (data[k] % 2 == 0) {
      char32_t character = value;
      int key = quorven::DecodeCharacter(character);
      Check(KnownKey(key), "a character gives a known key", static_cast<long>(value));
      Check(quorven::IsPrintableKey(key) == (character >= 32 && character <= 126),
            "only printable ASCII gives a printable key", static_cast<long>(value));
      if (character == U'\r' || character == U'\n') Check(key == quorven::kKeyEnter, "CR or LF is Enter", value);
      host.Press(key);
    } else {
      int curses_key = static_cast<int>(value);
      std::optional<int> key = quorven::DecodeFunctionKey(curses_key);
      Check(key.has_value() == (curses_key != KEY_RESIZE), "only a resize is no key", curses_key);
      if (!key) continue;
      Check(KnownKey(*key), "a curses key gives a known key", curses_key);
      Check(!quorven::IsPrintableKey(*key), "a function or cursor key types no text", curses_key);
      host.Press(*key);
    }
  }
  host.Press(quorven::kKeyEnter);

  // The prompt's place: row 23, column 49, where a long line wraps and scrolls.
  quorven::Console console;
  console.MoveCursor(23, 49);
  std::string line;
  while (host.KeysLeft() > 0) {
    line = quorven::ReadLine(console, host);
    Check(line.size() <= quorven::kLineInputLimit, "a line of at most 255 characters", static_cast<long>(line.size()));
    for (char c : line) Check(c >= 32 && c <= 126, "a line holds printable ASCII only", c);
    Check(console.CursorRow() >= 1 && console.CursorRow() <= 24 && console.CursorColumn() == 1,
          "after Enter the cursor starts a row above row 25", console.CursorRow());
    for (int column = 1; column <= quorven::kColumns; ++column)
      Check(console.At(25, column).Char == ' ', "row 25 untouched", column);
    console.MoveCursor(23, 49);
  }
  return 0;
}
