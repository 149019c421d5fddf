// The category item screen: one category's items with their prices.
#pragma once

#include "frame/run_state.h"

namespace quorven {

// Returns when the user leaves the category with an empty answer.
void ShowCategoryScreen(Run& run);

}  // namespace quorven
