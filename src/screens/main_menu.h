// The main menu: the categories by number.
#pragma once

#include "run/run_state.h"

namespace quorven {

// What the main menu's answer asks for: a category, or the purchases report.
struct MainMenuChoice {
  int Category = 0;       // the category chosen, from 1; 0 for "D", "F" or an empty answer
  bool Finances = false;  // "F", with a purse: found coins to add
  bool Purchases() const { return Category == 0 && !Finances; }
};

// Draws the menu afresh and reads answers; returns the category for its
// number, the purchases report for "D" or an empty answer, and, with a purse,
// the finances for "F". Throws
// RunEnded on "Q".
MainMenuChoice ShowMainMenu(Run& run);

}  // namespace quorven
