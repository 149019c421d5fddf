// What every way of handing the report over shares: one deadline for the whole
// hand-over, and a test for a signal that ends the run meanwhile.
#pragma once

#include <chrono>
#include <functional>

namespace quorven {

using HandOverClock = std::chrono::steady_clock;

// Long enough for a busy print server, short enough that a user at the device
// choice is not left wondering.
inline constexpr std::chrono::milliseconds kPrintDeadline{10000};

// True once the run is to end (a signal that ends it, the terminal gone); the
// hand-over then stops at once.
using Interrupted = std::function<bool()>;

}  // namespace quorven
