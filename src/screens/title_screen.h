// The title screen: the program's name and version in two boxes, then a key.
#pragma once

#include "run/run_state.h"

namespace quorven {

void ShowTitleScreen(Run& run);

}  // namespace quorven
