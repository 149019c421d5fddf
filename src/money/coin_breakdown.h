// Funds as whole gold, silver and copper pieces.
#pragma once

#include "money/coin_rules.h"

namespace quorven {

struct CoinParts {
  float Gold = 0;
  float Silver = 0;
  float Copper = 0;
};

// Returns the funds as whole gold pieces, then the tenths of a gold piece left
// as silver and the hundredths left after those as copper, each counted in the
// edition's coins: 2 silver or copper a tenth or hundredth in first edition, 1 in second.
CoinParts BreakDownCoins(float funds, CoinEdition edition);

}  // namespace quorven
