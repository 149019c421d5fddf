// A shell command run to its end for what it writes and how it ends.
#pragma once

#include <string>
#include <utility>

namespace quorven::e2e {

// Which of the command's streams the capture holds.
enum class Streams { Output, OutputAndError };

// The command's standard output (and error, when asked) and its exit status,
// -1 when it did not exit.
std::pair<std::string, int> Capture(const std::string& command, Streams streams = Streams::Output);

}  // namespace quorven::e2e
