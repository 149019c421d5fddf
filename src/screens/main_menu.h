// The main menu: the categories by number.
#pragma once

#include "run/run_state.h"

namespace quorven {

// What the main menu's answer asks for: a category, or the purchases report.
struct MainMenuChoice {
  int Category = 0;  // the category chosen, from 1; 0 for "D" or an empty answer
  bool Purchases() const { return Category == 0; }
};

// Draws the menu afresh and reads answers; returns the category for its
// number, and the purchases report for "D" or an empty answer. Throws
// RunEnded on "Q".
MainMenuChoice ShowMainMenu(Run& run);

}  // namespace quorven
