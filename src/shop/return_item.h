// The return dialog.
#pragma once

#include "frame/run_state.h"

namespace quorven {

void ReturnItem(Run& run);

}  // namespace quorven
