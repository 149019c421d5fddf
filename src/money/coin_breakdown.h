// Funds as whole gold, silver and copper pieces.
#pragma once

#include "money/coin_rules.h"

namespace quorven {

struct CoinParts {
  float Gold = 0;
  float Silver = 0;
  float Copper = 0;
};

// Whole gold pieces, then the first two decimals of what is left as silver
// (tenths) and copper (hundredths), in the coins of the edition's rates.
CoinParts BreakDownCoins(float funds, CoinEdition edition);

}  // namespace quorven
