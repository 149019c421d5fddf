// The category item screen: one category's items with their prices.
#pragma once

#include "run/run_state.h"

namespace quorven {

// What ends a category screen.
enum class CategoryChoice {
  MainMenu,   // an empty answer: back to the main menu
  Purchases,  // "D": the purchases on the screen, then this category afresh
};

// Draws the category afresh, then buys and returns items at its prompt until
// one of the two choices.
CategoryChoice ShowCategoryScreen(Run& run);

}  // namespace quorven
