// Funds as whole gold, silver and copper pieces.
#include "money/coin_breakdown.h"

#include <cmath>

namespace quorven {

CoinParts BreakDownCoins(float funds) {
  // The fraction of the stored value is exact in double precision, and so are
  // its products by 10 and 100: nothing is rounded before the floors.
  double gold = std::floor(static_cast<double>(funds));
  double fraction = static_cast<double>(funds) - gold;
  double silver = std::floor(10 * fraction);
  double copper = std::floor(100 * fraction);
  // A tenth of a gold piece is 2 silver, a hundredth 2 copper.
  copper = 2 * (copper - 10 * silver);
  silver = 2 * silver;
  return {static_cast<float>(gold), static_cast<float>(silver), static_cast<float>(copper)};
}

}  // namespace quorven
