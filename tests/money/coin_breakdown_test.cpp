// Funds as whole gold, silver and copper pieces, in the coins of either edition.
#include "money/coin_breakdown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorven {
namespace {

constexpr CoinEdition kFirst = CoinEdition::First, kSecond = CoinEdition::Second;

struct Case {
  float Funds;
  CoinEdition Edition;
  float Gold, Silver, Copper;
};

void ExpectCoins(const Case& c) {
  SCOPED_TRACE(::testing::Message() << c.Funds << (c.Edition == kFirst ? " 1e" : " 2e"));
  CoinParts coins = BreakDownCoins(c.Funds, c.Edition);
  EXPECT_EQ(coins.Gold, c.Gold);
  EXPECT_EQ(coins.Silver, c.Silver);
  EXPECT_EQ(coins.Copper, c.Copper);
}

// First edition counts each tenth of a gold piece left as 2 silver and each
// hundredth after those as 2 copper, floored from the stored value; second
// edition rounds the stored value to whole coppers and counts 1 and 1. Each
// amount is worked out by hand from the value a float holds (in the comments).
TEST(BreakDownCoins, WholeCoinsOfEitherEdition) {
  for (const Case& c : {
           Case{12.34f, kFirst, 12, 6, 8},  // 12.3400001526
           Case{12.34f, kSecond, 12, 3, 4},
           Case{0.7f, kFirst, 0, 12, 18},   // 0.6999999881: 69 hundredths floored
           Case{0.7f, kSecond, 0, 7, 0},    // 69.99999881 coppers round to 70
           Case{0.57f, kFirst, 0, 10, 12},  // 0.5699999928: 57 copper pieces entered
           Case{0.57f, kSecond, 0, 5, 7},
           Case{96.57f, kFirst, 96, 10, 12},      // 96.5699996948
           Case{96.57f, kSecond, 96, 5, 7},       // 9656.99996948 coppers round to 9657
           Case{10.0999994f, kFirst, 10, 0, 18},  // 10 gold and 11 copper, less 0.01
           Case{10.0999994f, kSecond, 10, 1, 0},
           Case{0.005f, kFirst, 0, 0, 0},        // 0.0049999999: one first-edition copper
           Case{0.005f, kSecond, 0, 0, 0},       // 0.49999999 coppers round to none
           Case{0.995f, kFirst, 0, 18, 18},      // 0.9950000048
           Case{0.995f, kSecond, 1, 0, 0},       // 99.50000048 coppers round up into the gold
           Case{8.72499943f, kFirst, 8, 14, 4},  // 72 hundredths, not 73
           Case{8.72499943f, kSecond, 8, 7, 2},  // 872.499943 coppers round down
           Case{0.99f, kFirst, 0, 18, 18},       // 0.9900000095: 99 hundredths
           Case{0.99f, kSecond, 0, 9, 9},
           Case{0.125f, kFirst, 0, 2, 4},   // exact: 12.5 coppers, a half
           Case{0.125f, kSecond, 0, 1, 3},  // halves go up
           Case{1234.5f, kFirst, 1234, 10, 0},
           Case{1234.5f, kSecond, 1234, 5, 0},
           Case{8388607.5f, kFirst, 8388607, 10, 0},  // the largest with a fraction: 2^23 - 0.5
           Case{8388607.5f, kSecond, 8388607, 5, 0},
           Case{0, kFirst, 0, 0, 0},
           Case{0, kSecond, 0, 0, 0},
           Case{1e-30f, kSecond, 0, 0, 0},
           Case{3e38f, kFirst, 3e38f, 0, 0},  // whole: far beyond 2^53 coppers, gold alone
           Case{3e38f, kSecond, 3e38f, 0, 0},
       })
    ExpectCoins(c);
}

// The gold of a negative amount is floored and the silver and copper are what
// is left above it, 0 or more, in both editions; rounding to coppers first, a
// half goes up there too, so an amount one gold piece less breaks down the same
// with one gold piece less.
TEST(BreakDownCoins, NegativeAmountsFloorTheGold) {
  for (const Case& c : {
           Case{-0.5f, kFirst, -1, 10, 0},
           Case{-0.5f, kSecond, -1, 5, 0},
           Case{-0.01f, kFirst, -1, 18, 18},  // -0.0099999998: 0.99000000022 above -1
           Case{-0.01f, kSecond, -1, 9, 9},   // -1 copper
           Case{-0.005f, kFirst, -1, 18, 18},
           Case{-0.005f, kSecond, 0, 0, 0},  // -0.49999999 coppers round to none
           Case{-0.125f, kFirst, -1, 16, 14},
           Case{-0.125f, kSecond, -1, 8, 8},  // -12.5 coppers go up to -12, as 0.875 goes to 88
           Case{0.875f, kSecond, 0, 8, 8},
           Case{-1234.5f, kSecond, -1235, 5, 0},
           Case{-3e38f, kSecond, -3e38f, 0, 0},
       })
    ExpectCoins(c);
}

// An amount that is not finite has no coins to count: second edition gives it
// as gold, with no silver and no copper.
TEST(BreakDownCoins, SecondEditionGivesWhatIsNotFiniteAsGold) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  ExpectCoins({kInfinity, kSecond, kInfinity, 0, 0});
  ExpectCoins({-kInfinity, kSecond, -kInfinity, 0, 0});
  CoinParts nan = BreakDownCoins(std::numeric_limits<float>::quiet_NaN(), kSecond);
  EXPECT_TRUE(std::isnan(nan.Gold));
  EXPECT_EQ(nan.Silver, 0);
  EXPECT_EQ(nan.Copper, 0);
}

}  // namespace
}  // namespace quorven
