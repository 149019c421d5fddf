// The life of one run: start-up in its fixed order, then the main menu and the
// category screens until the user quits.
#pragma once

#include "frame/run_state.h"

namespace quorven {

inline constexpr const char* kVersionText = "1.01";
inline constexpr const char* kAuthorCredit = "Marrow Hollin-Vask";

// Runs the program on an already prepared console; returns the exit status:
// 0 after the farewell screen, 1 after a fatal message.
int RunProgram(Run& run);

}  // namespace quorven
