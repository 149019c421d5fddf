// The two ways out of the middle of a run, thrown from however deep.
#pragma once

#include <string>

namespace quorven {

// The run ends at once: the farewell screen or a fatal message has been drawn,
// and nothing else runs.
struct RunEnded {
  int ExitStatus;
  std::string FatalMessage = {};  // as the screen shows it (code page 437); empty after the farewell
};

// The user gave up a print job at the printer message.
struct PrintingAbandoned {};

}  // namespace quorven
