// The money line's digit places and the coin breakdown on the printer.
#include "money/money_line.h"

#include <gtest/gtest.h>

#include "money/coin_breakdown.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::HasText;
using testing::Session;
using testing::ShopSpec;

// Sets Funds in a fresh scripted session, calls the money code and compares what reaches the
// screen or the printer. The screen tests look at row 1 from column 47 for text, colours and
// cursor. The coin tests check the split into gold, silver and copper as numbers first, then as
// printed lines.
constexpr int kFore = 2;
constexpr int kAccent = 27;  // blinking light cyan

// Gives the two colours different values, so a test can tell the amount's accent from the text
// colour in force afterwards.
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
  // The new line is 5 digits and point plus 5 blanks, columns 47 to 56, enough to cover the old
  // amount's 47 to 54.
  s.run.Funds = 5;
  ShowMoneyLine(s.run);
  EXPECT_TRUE(HasText(s.Screen(), 1, 47, "5.000" + std::string(34 - 5, ' ')));

  s.run.Funds = 1234567;  // "1234567.000" from column 47 to 57
  ShowMoneyLine(s.run);
  s.run.Funds = 5;
  ShowMoneyLine(s.run);
  EXPECT_TRUE(HasText(s.Screen(), 1, 47, "5.000     0"));  // the last 0 stays
}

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
    // For 12.34 the 3 tenths give 6 silver and the 4 hundredths 8 copper. Gold rounds down, so
    // -0.5 is -1 gold with 5 tenths left over, hence 10 silver.
    CoinParts coins = BreakDownCoins(c.Funds);
    EXPECT_EQ(coins.Gold, c.Gold) << c.Funds;
    EXPECT_EQ(coins.Silver, c.Silver) << c.Funds;
    EXPECT_EQ(coins.Copper, c.Copper) << c.Funds;
  }
}

TEST(PrintCoinBreakdown, ThreeLinesWithLabelsOfEight) {
  Session s;
  s.run.Funds = 12.34f;
  PrintCoinBreakdown(s.run);
  EXPECT_EQ(s.run.Printer.Job(), "  GOLD:  12 \r\nSILVER:  6 \r\nCOPPER:  8 \r\n");

  Session negative;
  // The minus sign takes the place of the blank before a positive number, so the labels keep their
  // width.
  negative.run.Funds = -0.5f;
  PrintCoinBreakdown(negative.run);
  EXPECT_EQ(negative.run.Printer.Job(), "  GOLD: -1 \r\nSILVER:  10 \r\nCOPPER:  0 \r\n");
}

}  // namespace
}  // namespace quorven
