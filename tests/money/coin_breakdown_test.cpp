// Funds as whole gold, silver and copper pieces.
#include "money/coin_breakdown.h"

#include <gtest/gtest.h>

namespace quorven {
namespace {

TEST(BreakDownCoins, WholeCoinsFromTheStoredSinglePrecisionValue) {
  struct Case {
    float Funds;
    float Gold, Silver, Copper;
  };
  for (Case c : {
           Case{12.34f, 12, 6, 8},
           Case{0.7f, 0, 12, 18},  // held as 0.699999988
           Case{0.005f, 0, 0, 0},
           Case{1234.5f, 1234, 10, 0},
           Case{-0.5f, -1, 10, 0},
           Case{8.72499943f, 8, 14, 4},  // 72 hundredths, not 73
           Case{0, 0, 0, 0},
           Case{3e38f, 3e38f, 0, 0},
       }) {
    CoinParts coins = BreakDownCoins(c.Funds, CoinEdition::First);
    EXPECT_EQ(coins.Gold, c.Gold) << c.Funds;
    EXPECT_EQ(coins.Silver, c.Silver) << c.Funds;
    EXPECT_EQ(coins.Copper, c.Copper) << c.Funds;
  }
}

// Second edition: the tenths are silver and the hundredths copper, one for one.
TEST(BreakDownCoins, SecondEditionCountsTenSilverAndAHundredCopper) {
  struct Case {
    float Funds;
    float Gold, Silver, Copper;
  };
  for (Case c : {
           Case{12.34f, 12, 3, 4},
           Case{0.7f, 0, 6, 9},  // held as 0.699999988
           Case{0.005f, 0, 0, 0},
           Case{1234.5f, 1234, 5, 0},
           Case{-0.5f, -1, 5, 0},
           Case{8.72499943f, 8, 7, 2},
           Case{0.99f, 0, 9, 9},  // held as 0.9900000095: 99 hundredths
           Case{3e38f, 3e38f, 0, 0},
       }) {
    CoinParts coins = BreakDownCoins(c.Funds, CoinEdition::Second);
    EXPECT_EQ(coins.Gold, c.Gold) << c.Funds;
    EXPECT_EQ(coins.Silver, c.Silver) << c.Funds;
    EXPECT_EQ(coins.Copper, c.Copper) << c.Funds;
  }
}

}  // namespace
}  // namespace quorven
