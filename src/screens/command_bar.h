// The command bars on row 25 of the main menu and of the category screen.
#pragma once

#include "run/run_state.h"

namespace quorven {

enum class CommandBar { MainMenu, CategoryScreen };

void DrawCommandBar(Run& run, CommandBar bar);

}  // namespace quorven
