// The purchase dialog.
#pragma once

#include "run/run_state.h"

namespace quorven {

void BuyItem(Run& run, int item);

}  // namespace quorven
