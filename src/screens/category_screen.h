// The category item screen: one category's items with their prices.
#pragma once

#include "catalogue/catalogue.h"
#include "run/run_state.h"
#include "screens/category_page.h"

namespace quorven {

// What ends a category screen.
enum class CategoryChoice {
  MainMenu,   // an empty answer: back to the main menu
  Purchases,  // "D": the purchases on the screen, then this category afresh
};

// Returns the category's page: its item lines split, up to the first empty one.
CategoryPage SplitCategoryItems(const Catalogue& shop, int category);

// Draws the category afresh, then buys and returns its items at its prompt;
// returns Purchases for "D" and MainMenu for an empty answer. Throws RunEnded
// on "Q".
CategoryChoice ShowCategoryScreen(Run& run, int category);

}  // namespace quorven
