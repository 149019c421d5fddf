// The money line's digit places.
#include "screens/money_line.h"

#include <gtest/gtest.h>

#include "support/console_grid.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::GridOf;
using testing::Look;
using testing::ScreenMatches;
using testing::Session;
using testing::ShopSpec;

constexpr int kFore = 2;
constexpr int kAccent = 27;  // blinking light cyan

Session& WithColors(Session& s) {
  s.run.Catalogue.ForeColor = kFore;
  s.run.Catalogue.AccentColor = kAccent;
  return s;
}

TEST(ShowMoneyLine, OneDigitPlaceForEachPowerOfTenAboveNine) {
  struct Case {
    float Funds;
    const char* Shown;  // from column 47, before the 5 blanks
  };
  for (Case c : {
           Case{0, "0.000"}, Case{5, "5.000"}, Case{0.25f, "0.250"}, Case{9, "9.000"}, Case{9.5f, " 9.500"},
           Case{9.9996f, "10.000"}, Case{10, "10.000"}, Case{90, "90.000"}, Case{95, " 95.000"},
           Case{950.25f, " 950.250"}, Case{1234.5f, "1234.500"}, Case{8.72499943f, "8.725"},
           Case{-0.5f, "%-.5 "},  // no place for the sign: the printed form instead
       }) {
    Session s;
    WithColors(s);
    s.run.Funds = c.Funds;
    ShowMoneyLine(s.run);
    // The amount and its five blanks in AccentColor, the cursor just after them.
    std::string row = " 1|" + std::string(46, ' ') + "{a:" + c.Shown + "     }\u2038";
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), row, {{'a', Look{.Fore = 11, .Blink = true}}})) << c.Funds;
    EXPECT_EQ(s.Screen().TextColor(), kFore);
    EXPECT_EQ(s.run.Funds, c.Funds);
  }
}

TEST(ShowMoneyLine, TheBlanksWipeALongerAmountUnlessItShrankBySixPlaces) {
  Session s;
  WithColors(s);
  s.run.Funds = 1234.5f;
  ShowMoneyLine(s.run);
  s.run.Funds = 5;
  ShowMoneyLine(s.run);
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 1|                                              5.000
)"));

  s.run.Funds = 1234567;  // "1234567.000" from column 47 to 57
  ShowMoneyLine(s.run);
  s.run.Funds = 5;
  ShowMoneyLine(s.run);
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 1|                                              5.000     0
)"));  // the last 0 stays
}

}  // namespace
}  // namespace quorven
