// The money line of the category screen.
#pragma once

#include "frame/run_state.h"

namespace quorven {

void ShowMoneyLine(Run& run);

}  // namespace quorven
