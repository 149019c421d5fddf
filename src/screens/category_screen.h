// The category item screen: one category's items with their prices.
#pragma once

#include "run/run_state.h"

namespace quorven {

// What ends a category screen.
enum class CategoryChoice {
  MainMenu,   // an empty answer: back to the main menu
  Purchases,  // "D": the purchases on the screen, then this category afresh
};

// Splits the category's item lines into ScreenItemNames, ScreenItemPrices and
// ScreenItemNotes; returns the number of items shown, those before the
// category's first empty item line.
int SplitCategoryItems(Run& run, int category);

// Draws the category afresh, then buys and returns items at its prompt;
// returns Purchases for "D" and MainMenu for an empty answer. Throws RunEnded
// on "Q".
CategoryChoice ShowCategoryScreen(Run& run);

}  // namespace quorven
