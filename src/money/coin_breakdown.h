// Funds as whole gold, silver and copper pieces.
#pragma once

namespace quorven {

struct CoinParts {
  float Gold = 0;
  float Silver = 0;
  float Copper = 0;
};

CoinParts BreakDownCoins(float funds);

}  // namespace quorven
