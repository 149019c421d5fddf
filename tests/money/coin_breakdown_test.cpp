// Funds as whole gold, silver and copper pieces, in the coins of either edition.
#include "money/coin_breakdown.h"

#include <gtest/gtest.h>

namespace quorven {
namespace {

// First edition counts each tenth of a gold piece left as 2 silver and each
// hundredth after those as 2 copper; second edition as 1 silver and 1 copper.
TEST(BreakDownCoins, WholeCoinsFromTheStoredSinglePrecisionValue) {
  constexpr CoinEdition kFirst = CoinEdition::First, kSecond = CoinEdition::Second;
  struct Case {
    float Funds;
    CoinEdition Edition;
    float Gold, Silver, Copper;
  };
  for (Case c : {
           Case{12.34f, kFirst, 12, 6, 8},
           Case{12.34f, kSecond, 12, 3, 4},
           Case{0.7f, kFirst, 0, 12, 18},  // held as 0.699999988
           Case{0.7f, kSecond, 0, 6, 9},
           Case{0.005f, kFirst, 0, 0, 0},
           Case{0.005f, kSecond, 0, 0, 0},
           Case{1234.5f, kFirst, 1234, 10, 0},
           Case{1234.5f, kSecond, 1234, 5, 0},
           Case{-0.5f, kFirst, -1, 10, 0},
           Case{-0.5f, kSecond, -1, 5, 0},
           Case{8.72499943f, kFirst, 8, 14, 4},  // 72 hundredths, not 73
           Case{8.72499943f, kSecond, 8, 7, 2},
           Case{0.99f, kSecond, 0, 9, 9},  // held as 0.9900000095: 99 hundredths
           Case{0, kFirst, 0, 0, 0},
           Case{3e38f, kFirst, 3e38f, 0, 0},
           Case{3e38f, kSecond, 3e38f, 0, 0},
       }) {
    SCOPED_TRACE(::testing::Message() << c.Funds << (c.Edition == kFirst ? " 1e" : " 2e"));
    CoinParts coins = BreakDownCoins(c.Funds, c.Edition);
    EXPECT_EQ(coins.Gold, c.Gold);
    EXPECT_EQ(coins.Silver, c.Silver);
    EXPECT_EQ(coins.Copper, c.Copper);
  }
}

}  // namespace
}  // namespace quorven
