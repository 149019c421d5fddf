// One wait of the terminal's: on its input, the signals' wake descriptor and
// the clock at once, and what ended it.
#pragma once

#include <chrono>
#include <optional>

namespace quorven {

// What a wait watches.
struct TerminalWait {
  int Input = -1;         // the terminal's input: its hang-up ends any wait
  bool ForBytes = false;  // bytes to read end the wait too; otherwise they stay queued
  int Wake = -1;          // readable once a signal has come (see SignalWatch); -1: none
  std::optional<std::chrono::steady_clock::time_point> Until;  // none: as long as it takes
};

// What ended a wait; nothing is set when its time was up or a signal cut it short.
struct WaitEnd {
  bool Bytes = false;  // the input has bytes to read, or its end
  bool Gone = false;   // the input hung up or failed
  bool Woken = false;  // the wake descriptor is readable
};

// Sleeps until one of the things watched is ready, or the time given is up
// (never before it); without a time, for as long as it takes.
WaitEnd WaitOnTerminal(const TerminalWait& wait);

}  // namespace quorven
