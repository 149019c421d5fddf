// The main menu: the categories by number.
#pragma once

#include "frame/run_state.h"

namespace quorven {

// Returns once a category has been chosen and CurrentCategory set.
void ShowMainMenu(Run& run);

}  // namespace quorven
