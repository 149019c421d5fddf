// Funds as whole gold, silver and copper pieces.
#include "money/coin_breakdown.h"

#include <cmath>
#include <cstdint>

namespace quorven {
namespace {

// First edition takes the tenths and hundredths of the stored value as they
// stand, floored, as many coins to each as a gold piece holds tenths of them
// (2 silver, 2 copper). The fraction of the stored value is exact
// in double precision, and so are its products by 10 and 100: nothing is
// rounded before the floors.
CoinParts FirstEditionCoins(float funds) {
  double gold = std::floor(static_cast<double>(funds));
  double fraction = static_cast<double>(funds) - gold;
  double tenths = std::floor(10 * fraction);
  double hundredths = std::floor(100 * fraction) - 10 * tenths;
  constexpr CoinRates kRates = RatesOf(CoinEdition::First);
  double silver = tenths * (kRates.SilverPerGold / 10);
  double copper = hundredths * (kRates.CopperPerGold / 100);
  return {static_cast<float>(gold), static_cast<float>(silver), static_cast<float>(copper)};
}

// Second edition counts whole coppers, a hundredth of a gold piece each: the
// stored value rounded to the nearest copper, so that 96.57 (held as
// 96.5699996948) is 9657 coppers, not 9656. The product by 100 of a single
// precision value is exact in double precision, and so is its floor; what is
// left above the floor is exact too wherever it can be near a half (it is
// rounded only for an amount within half a copper below 0, and then towards
// 1). Halves go up, towards more money, for either sign: an
// amount one gold piece less then breaks down to one gold piece less and the
// same silver and copper, the way first edition takes a negative amount, whose
// gold is floored and whose silver and copper stay 0 or more.
CoinParts SecondEditionCoins(float funds) {
  // Not finite: no coins to count, the value stands as gold. A whole amount is
  // gold alone; every value of 2^23 and more is one, which keeps the coppers
  // of the others below 2^30.
  if (!std::isfinite(funds) || std::floor(funds) == funds) return {funds, 0, 0};
  const double hundredths = 100 * static_cast<double>(funds);
  double whole = std::floor(hundredths);
  if (hundredths - whole >= 0.5) whole += 1;
  const auto coppers = static_cast<std::int64_t>(whole);
  // Floored division: the gold of a negative amount is below it, and what is
  // left over is silver and copper of 0 or more.
  std::int64_t gold = coppers / 100, left = coppers % 100;
  if (left < 0) {
    gold -= 1;
    left += 100;
  }
  return {static_cast<float>(gold), static_cast<float>(left / 10), static_cast<float>(left % 10)};
}

}  // namespace

CoinParts BreakDownCoins(float funds, CoinEdition edition) {
  return edition == CoinEdition::Second ? SecondEditionCoins(funds) : FirstEditionCoins(funds);
}

}  // namespace quorven
