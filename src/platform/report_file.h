// The file that stands in for the printer (--print-to): each report appended whole.
#pragma once

#include <string>

#include "console/host.h"
#include "platform/hand_over.h"

namespace quorven {

// Appends `bytes` to the file at `path`, creating it when it is not there. The
// report goes in whole or not at all: a write that fails part way takes back
// what it added to a regular file. A device or pipe that does not take it by the
// deadline, or an interruption, ends the write. Any failure is a refusal whose
// reason names the file.
PrintResult AppendToFile(const std::string& path, const std::string& bytes, std::chrono::milliseconds deadline,
                         const Interrupted& interrupted);

}  // namespace quorven
