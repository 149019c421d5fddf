// The return dialog.
#pragma once

#include "run/run_state.h"

namespace quorven {

void ReturnItem(Run& run);

}  // namespace quorven
