// The farewell screen, the last output of a run that the user ends.
#pragma once

#include "run/run_state.h"

namespace quorven {

inline constexpr const char* kAddressLines[2] = {"c/o The Lantern & Ledger Games Circle",
                                                 "14 Cobbler's Wynd, Durnhollow DH7 2QX"};
inline constexpr const char* kMessageBoardLine = "The Gilded Griffin BBS  (555) 010-4477";

void ShowFarewellScreen(Run& run);

}  // namespace quorven
