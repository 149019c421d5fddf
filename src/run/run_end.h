// The way out of the middle of a run, thrown from however deep.
#pragma once

#include <string>

namespace quorven {

// The run ends at once: the farewell screen or a fatal message has been drawn,
// and nothing else runs.
struct RunEnded {
  int ExitStatus;
  std::string FatalMessage = {};  // as the screen shows it (code page 437); empty after the farewell
};

}  // namespace quorven
