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
// as silver and the hundredths left after those as copper, in the edition's
// coins. First edition floors the tenths and hundredths of the stored value and
// counts 2 silver or copper to each (0.7, held as 0.699999988, is 0, 12, 18).
// Second edition rounds the value to the nearest hundredth first, halves up,
// and counts 1 to each (0.7 is 0, 7, 0). Either way the gold of a negative
// amount is floored, and silver and copper are what is left above it (-0.5 is
// -1 gold and half a gold piece). An amount that is not finite, or whole,
// is gold alone in second edition.
CoinParts BreakDownCoins(float funds, CoinEdition edition);

}  // namespace quorven
