// The main menu: the categories by number.
#pragma once

#include "run/run_state.h"

namespace quorven {

// What the main menu's answer asks for.
enum class MainMenuChoice {
  Category,   // a category was chosen: CurrentCategory is set
  Purchases,  // "D" or an empty answer: the purchases report
};

// Draws the menu afresh and reads answers; returns Category, with
// CurrentCategory set, for a category's number, and Purchases for "D" or an
// empty answer. Throws RunEnded on "Q".
MainMenuChoice ShowMainMenu(Run& run);

}  // namespace quorven
