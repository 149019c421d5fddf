// Fuzzes the key decoder over terminal bytes, and the line input fed with what
// it decodes: the keys do not depend on how the bytes are sliced into reads
// that follow closely, nor on when they are asked for; only known key codes
// come out, nothing is held past its time, and the input stays on the screen.
//
// Input: a flags byte (bit 0: a UTF-8 locale), a byte that seeds the slicing,
// then the bytes the terminal sends.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/line_input.h"
#include "support/fake_host.h"
#include "terminal/key_decoder.h"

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

using Clock = KeyDecoder::Clock;
const Clock::time_point kStart{std::chrono::seconds(1)};

// One read: its bytes, the time since the read before, and whether the keys are
// asked for at a moment before the next read as well as just after this one.
struct Read {
  size_t Length;
  Clock::duration Pause;
  bool AskMeanwhile;
};

// Every key of the bytes read so: taken after each read (and at the moment
// between reads where asked) or, with ask_at_end, only once all have come; then
// the rest once nothing can be held any longer, and a "z" typed after that.
std::vector<int> DecodeAll(std::string_view bytes, bool utf8, const std::vector<Read>& reads, bool ask_at_end) {
  KeyDecoder decoder(kTerminalKeys, utf8);
  std::vector<int> keys;
  auto take = [&](Clock::time_point now) {
    while (std::optional<int> key = decoder.Next(now)) keys.push_back(*key);
    const std::optional<Clock::time_point> deadline = decoder.Deadline();
    Check(!deadline || *deadline > now, "nothing is held past its deadline", static_cast<long>(keys.size()));
  };
  auto now = kStart;
  size_t at = 0;
  for (const Read& read : reads) {
    if (read.AskMeanwhile && !ask_at_end) take(now + read.Pause / 2);
    now += read.Pause;
    decoder.Feed(bytes.substr(at, read.Length), now);
    at += read.Length;
    if (!ask_at_end) take(now);
  }
  now += KeyDecoder::kSequenceTimeOut;
  take(now);
  Check(!decoder.Deadline().has_value(), "no byte is held past the time-out", static_cast<long>(bytes.size()));
  decoder.Feed("z", now + KeyDecoder::kDefaultDelay);
  Check(decoder.Next(now + KeyDecoder::kDefaultDelay) == 'z' && !decoder.Deadline(),
        "a character typed after a pause is itself", static_cast<long>(bytes.size()));
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  std::minstd_rand slicing(data[1] + 1u);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  // Read whole, then in slices that follow each other within the delay and
  // all within the time-out: the same keys.
  const std::vector<int> whole = DecodeAll(bytes, utf8, {{bytes.size(), {}, false}}, false);
  std::vector<Read> slices;
  for (size_t left = bytes.size(); left > 0;) {
    const size_t length = std::min<size_t>(left, 1 + slicing() % 9);
    slices.push_back({length, {}, false});
    left -= length;
  }
  const Clock::duration step =
      std::min<Clock::duration>(milliseconds(1), std::chrono::nanoseconds(KeyDecoder::kSequenceTimeOut) /
                                                     static_cast<long>(2 * slices.size() + 2));
  for (Read& read : slices) read.Pause = step;
  const std::vector<int> sliced = DecodeAll(bytes, utf8, slices, false);
  Check(sliced == whole, "the keys do not depend on the slicing", static_cast<long>(slices.size()));
  Check(whole.size() <= bytes.size(), "no more keys than bytes", static_cast<long>(whole.size()));

  // With pauses about the delay and the time-out between the slices, the keys
  // depend on when the bytes came, not on when they are asked for.
  static constexpr int kPausesMs[] = {0, 1, 10, 30, 60, 90, 99, 100, 101, 150, 199, 200, 201, 400};
  for (Read& read : slices) {
    read.Pause = milliseconds(kPausesMs[slicing() % std::size(kPausesMs)]);
    read.AskMeanwhile = slicing() % 2 == 0;
  }
  const std::vector<int> paused = DecodeAll(bytes, utf8, slices, false);
  Check(paused == DecodeAll(bytes, utf8, slices, true), "the keys do not depend on when they are asked for",
        static_cast<long>(paused.size()));
  for (int key : paused) Check(KnownKey(key), "a known key code", key);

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
