// What every way of submitting the report shares: one deadline for the whole
// submission, and a test for a signal that ends the run meanwhile.
#pragma once

#include <chrono>
#include <functional>

namespace quorven {

using SubmissionClock = std::chrono::steady_clock;

// Long enough for a busy print server, short enough that a user at the device
// choice is not left wondering.
inline constexpr std::chrono::milliseconds kPrintDeadline{10000};

// True once the run is to end (a signal that ends it, the terminal gone); the
// submission then stops at once.
using Interrupted = std::function<bool()>;

}  // namespace quorven
