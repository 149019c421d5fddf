// Funds as whole gold, silver and copper pieces, for the printed report.
#pragma once

#include "frame/run_state.h"

namespace quorven {

struct CoinParts {
  float Gold = 0;
  float Silver = 0;
  float Copper = 0;
};

CoinParts BreakDownCoins(float funds);

// Writes the three coin lines to the printer.
void PrintCoinBreakdown(Run& run);

}  // namespace quorven
