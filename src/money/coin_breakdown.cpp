// Funds as whole gold, silver and copper pieces.
#include "money/coin_breakdown.h"

#include <cmath>

namespace quorven {

CoinParts BreakDownCoins(float funds, CoinEdition edition) {
  // The fraction of the stored value is exact in double precision, and so are
  // its products by 10 and 100: nothing is rounded before the floors.
  double gold = std::floor(static_cast<double>(funds));
  double fraction = static_cast<double>(funds) - gold;
  double tenths = std::floor(10 * fraction);
  double hundredths = std::floor(100 * fraction) - 10 * tenths;
  // A tenth of a gold piece is as many silver as a gold piece holds tenths of
  // them (2 in first edition, 1 in second); the same for copper and hundredths.
  const CoinRates rates = RatesOf(edition);
  double silver = tenths * (rates.SilverPerGold / 10);
  double copper = hundredths * (rates.CopperPerGold / 100);
  return {static_cast<float>(gold), static_cast<float>(silver), static_cast<float>(copper)};
}

}  // namespace quorven
