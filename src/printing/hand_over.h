// What every way of handing the report over shares: one deadline for the whole
// hand-over, and a test for a signal that ends the run meanwhile.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace quorven {

using HandOverClock = std::chrono::steady_clock;

// Long enough for a busy print server, short enough that a user at the device
// choice is not left wondering.
inline constexpr std::chrono::milliseconds kPrintDeadline{10000};

// True once the run is to end (a signal that ends it, the terminal gone); the
// hand-over then stops at once.
using Interrupted = std::function<bool()>;

// "10 seconds", "1 second", "2.5 seconds": the deadline as a reason names it.
inline std::string DeadlineText(std::chrono::milliseconds deadline) {
  const long long tenths = (deadline.count() + 50) / 100;
  std::string number = std::to_string(tenths / 10);
  if (tenths % 10 != 0) number += "." + std::to_string(tenths % 10);
  return number + (tenths == 10 ? " second" : " seconds");
}

}  // namespace quorven
