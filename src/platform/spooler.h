// The system's print spooler, reached through the lp command.
#pragma once

#include <string>

#include "console/host.h"

namespace quorven {

// Hands one job to lp (started without a shell) on its standard input. Any way
// the job is not taken (no lp, no destination, queue not accepting, scheduler
// down) is a time-out: the printer did not respond.
PrintResult SubmitToSpooler(const std::string& job);

}  // namespace quorven
