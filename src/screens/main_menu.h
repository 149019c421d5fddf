// The main menu: the categories by number.
#pragma once

#include "run/run_state.h"

namespace quorven {

// What the main menu's answer asks for.
enum class MainMenuChoice {
  Category,   // a category was chosen: CurrentCategory is set
  Purchases,  // "D" or an empty answer: the purchases report
};

// Draws the menu afresh and reads answers until one of the two choices.
MainMenuChoice ShowMainMenu(Run& run);

}  // namespace quorven
