// Fuzzes the key decoder over terminal bytes, and the line input fed with what
// it decodes: the keys do not depend on how the bytes are sliced into reads,
// only known key codes come out, and the input stays on the screen.
//
// Input: a flags byte (bit 0: a UTF-8 locale), a byte that seeds the slicing,
// then the bytes the terminal sends.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/line_input.h"
#include "platform/key_decoder.h"
#include "support/fake_host.h"

namespace {

using quorven::KeyDecoder;
using std::chrono::milliseconds;

void Check(bool condition, const char* what, long value) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s (value %ld)\n", what, value);
    std::abort();
  }
}

bool KnownKey(int key) { return (key >= 1 && key <= 127) || (key >= quorven::kKeyLeft && key <= quorven::kKeyOther); }

// Key strings as terminal descriptions give them: inside the grammar and outside it.
const std::vector<quorven::KeyString> kTerminalKeys = {
    {"\x1b\t", quorven::kKeyTab},  {"\x01@\r", quorven::kKeyFunction}, {"\x01@", quorven::kKeyHome},
    {"\x1bOw", quorven::kKeyHome}, {"\x1b[1~", quorven::kKeyFunction},
};

const KeyDecoder::Clock::time_point kStart{std::chrono::seconds(1)};

// Every key of the bytes: the slices fed a millisecond apart, well within the
// delay, and the keys taken after each; then the rest once the delay is over.
std::vector<int> DecodeAll(std::string_view bytes, bool utf8, const std::vector<size_t>& slices) {
  KeyDecoder decoder(kTerminalKeys, utf8);
  std::vector<int> keys;
  auto now = kStart;
  size_t at = 0;
  for (size_t length : slices) {
    now += milliseconds(1);
    decoder.Feed(bytes.substr(at, length), now);
    at += length;
    while (std::optional<int> key = decoder.Next(now)) keys.push_back(*key);
  }
  now += KeyDecoder::kDefaultDelay;
  while (std::optional<int> key = decoder.Next(now)) keys.push_back(*key);
  Check(!decoder.Deadline().has_value(), "no byte is held once the delay is over", static_cast<long>(bytes.size()));
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  std::minstd_rand slicing(data[1] + 1u);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  const std::vector<int> whole = DecodeAll(bytes, utf8, {bytes.size()});
  std::vector<size_t> slices;
  for (size_t left = bytes.size(); left > 0;) {
    size_t length = std::min<size_t>(left, 1 + slicing() % 9);
    slices.push_back(length);
    left -= length;
  }
  const std::vector<int> sliced = DecodeAll(bytes, utf8, slices);
  Check(sliced == whole, "the keys do not depend on the slicing", static_cast<long>(slices.size()));
  Check(whole.size() <= bytes.size(), "no more keys than bytes", static_cast<long>(whole.size()));

  quorven::testing::FakeHost host;
  for (int key : whole) {
    Check(KnownKey(key), "a known key code", key);
    host.Press(key);
  }
  host.Press(quorven::kKeyEnter);

  // The prompt's place: row 23, column 49, where a long line wraps and scrolls.
  quorven::Console console;
  console.MoveCursor(23, 49);
  while (host.KeysLeft() > 0) {
    std::string line = quorven::ReadLine(console, host);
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
