// The two ways out of the middle of a run, thrown from however deep.
#pragma once

namespace quorven {

// The run ends at once: the farewell screen or a fatal message has been drawn,
// and nothing else runs.
struct RunEnded {
  int ExitStatus;
};

// The user gave up a print job at the printer message.
struct PrintingAbandoned {};

}  // namespace quorven
