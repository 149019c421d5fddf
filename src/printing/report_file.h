// The file that stands in for the printer (--print-to): each report appended whole.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "console/host.h"
#include "printing/submission.h"

namespace quorven {

// What a try at appending a report left: its result, and how much of the
// report the file holds from it (all of it once taken).
struct AppendOutcome {
  PrintResult Result;
  size_t Taken = 0;
};

// Appends `bytes` to the file at `path`, creating it when it is not there,
// from byte `taken` on: what an earlier try left in a device or pipe is not
// sent again. A regular file gets the report whole or not at all: a write that
// fails part way takes back what it added. A device or pipe that does not take
// it all by the deadline, or an interruption, ends the write, and it keeps what
// it took. Any failure is a refusal whose reason names the file.
AppendOutcome AppendToFile(const std::string& path, const std::string& bytes, size_t taken,
                           std::chrono::milliseconds deadline, const Interrupted& interrupted);

}  // namespace quorven
