// The way out of the middle of a run, thrown from however deep.
#pragma once

namespace quorven {

// The run ends at once: the farewell screen or a fatal message has been drawn,
// and nothing else runs.
struct RunEnded {
  int ExitStatus;
};

}  // namespace quorven
