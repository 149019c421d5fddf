// The money line of the category screen.
#pragma once

#include "run/run_state.h"

namespace quorven {

void ShowMoneyLine(Run& run);

}  // namespace quorven
