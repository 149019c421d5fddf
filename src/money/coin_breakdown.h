// Funds as whole gold, silver and copper pieces.
#pragma once

namespace quorven {

struct CoinParts {
  float Gold = 0;
  float Silver = 0;
  float Copper = 0;
};

// Returns the funds as whole gold pieces, then the tenths of a gold piece left
// as 2 silver pieces each and the hundredths left after those as 2 copper each.
CoinParts BreakDownCoins(float funds);

}  // namespace quorven
