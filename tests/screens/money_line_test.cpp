// The money line's digit places.
#include "screens/money_line.h"

#include <gtest/gtest.h>

#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::HasText;
using testing::Session;
using testing::ShopSpec;

constexpr int kFore = 2;
constexpr int kAccent = 27;  // blinking light cyan

Session& WithColours(Session& s) {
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
    WithColours(s);
    s.run.Funds = c.Funds;
    ShowMoneyLine(s.run);
    std::string line = std::string(c.Shown) + "     ";
    EXPECT_TRUE(HasText(s.Screen(), 1, 47, line, kAccent, 0)) << c.Funds;
    EXPECT_EQ(s.Screen().CursorRow(), 1);
    EXPECT_EQ(s.Screen().CursorColumn(), 47 + static_cast<int>(line.size()));
    EXPECT_EQ(s.Screen().TextColor(), kFore);
    EXPECT_EQ(s.run.Funds, c.Funds);
  }
}

TEST(ShowMoneyLine, TheBlanksWipeALongerAmountUnlessItShrankBySixPlaces) {
  Session s;
  WithColours(s);
  s.run.Funds = 1234.5f;
  ShowMoneyLine(s.run);
  s.run.Funds = 5;
  ShowMoneyLine(s.run);
  EXPECT_TRUE(HasText(s.Screen(), 1, 47, "5.000" + std::string(34 - 5, ' ')));

  s.run.Funds = 1234567;  // "1234567.000" from column 47 to 57
  ShowMoneyLine(s.run);
  s.run.Funds = 5;
  ShowMoneyLine(s.run);
  EXPECT_TRUE(HasText(s.Screen(), 1, 47, "5.000     0"));  // the last 0 stays
}

}  // namespace
}  // namespace quorven
