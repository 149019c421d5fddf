// The printed report as a receipt (--receipt): prices, costs, subtotals, the
// total spent and the time of printing, laid out within the printer's width.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "report/purchases_report.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::CategorySpec;
using testing::Session;
using testing::ShopSpec;
using testing::Stop;

using Lines = std::vector<std::string>;

// Sets the categories alone and leaves the rest of the shop at its defaults, so a test spells out
// just what its receipt depends on.
ShopSpec Shop(std::vector<CategorySpec> categories) {
  ShopSpec shop;
  shop.Categories = std::move(categories);
  return shop;
}

// An item line is the name, "=" and the price. What follows the "^" on the torch line shows up
// neither in its printed name nor in its price of 0.01.
const ShopSpec kOutfitter =
    Shop({{"Tools", {"Rope, hemp 50 ft=1", "Torch=.01^burns one hour", "Lantern=7"}}, {"Food", {"Ale, pint=.04"}}});

// Two rope, ten torches and a lantern sold back, then three ales, out of 100
// gold pieces; then the report printed from the main menu.
constexpr const char* kShortRun = "x100\r1\r1\r2\r2\r10\r3\r-1\r\r2\r1\r3\r\r\r2\r";

TEST(Receipt, AShortRunWithALanternSoldBack) {
  Session s(kOutfitter);
  s.run.Options.Receipt = true;
  // The keys run out once the report is printed and the program asks for more, so OutOfKeys is the
  // expected end here, not a failure.
  ASSERT_EQ(s.Play(kShortRun).How, Stop::OutOfKeys);
  ASSERT_EQ(s.host.PrintJobs.size(), 1u);
  // Tools come to 2 + 0.1 - 7 = -4.9 and food to 0.12, in total -4.78. The money is therefore 100
  // + 4.78, printed with the digits its single-precision value really holds. The wider " 10" moves
  // the torch's name by a column but not its figures.
  EXPECT_EQ(s.host.PrintJobs[0],
            (Lines{"",
                   "ITEMS PURCHASED:",
                   "PRINTED: 2027-01-02 18:04                                    EACH          COST",
                   "",
                   "",
                   "Tools",
                   "",
                   " 2  Rope, hemp 50 ft                                            1             2",
                   " 10  Torch                                                   0.01           0.1",
                   "-1  Lantern                                                     7            -7",
                   "                                                        SUBTOTAL:          -4.9",
                   "",
                   "Food",
                   "",
                   " 3  Ale, pint                                                0.04          0.12",
                   "                                                        SUBTOTAL:          0.12",
                   "",
                   "                                                     TOTAL SPENT:         -4.78",
                   "",
                   "MONEY:  104.7799987792969 ",
                   ""}));
}

// The receipt of this run has five lines more: the time line, two subtotals, the total and the
// blank after it. All other lines stand in the same order in both.
TEST(Receipt, WithoutTheOptionTheSameRunPrintsTheReportAsAlways) {
  Session s(kOutfitter);
  ASSERT_EQ(s.Play(kShortRun).How, Stop::OutOfKeys);
  ASSERT_EQ(s.host.PrintJobs.size(), 1u);
  EXPECT_EQ(s.host.PrintJobs[0],
            (Lines{"", "ITEMS PURCHASED:", "", "", "Tools", "", " 2  Rope, hemp 50 ft", " 10  Torch", "-1  Lantern", "",
                   "Food", "", " 3  Ale, pint", "", "MONEY:  104.7799987792969 ", ""}));
}

// The receipt printed from the device choice with the records given.
Lines ReceiptOf(Session& s, std::vector<PurchaseRecord> records) {
  // The option stays set on the session after the return, so a test that wants the plain report
  // next must switch it off itself.
  s.run.Options.Receipt = true;
  s.run.PurchaseList.Records = std::move(records);
  // Jobs from earlier calls are dropped, so that the count of one below speaks of this call alone.
  s.host.PrintJobs.clear();
  EXPECT_EQ(s.Drive(ShowPurchases, "2\r").How, Stop::Returned);
  EXPECT_EQ(s.host.PrintJobs.size(), 1u);
  // The checks above are EXPECTs, as ASSERT needs a function returning void. They do not stop the
  // function, so an empty list of jobs has to be caught here before it is indexed.
  return s.host.PrintJobs.empty() ? Lines{} : s.host.PrintJobs[0];
}

TEST(Receipt, ANameThatWouldCrowdTheFiguresIsCutThereAndOnlyThere) {
  const std::string name = "Ointment of the seven sleepers, in a stoppered jar of green glass";
  Session s(Shop({{"Apothecary", {name + "=25", "Salt=.1"}}}));
  s.run.Funds = 50;
  const Lines receipt = ReceiptOf(s, {{1, name, 1}, {2, "Salt", 1}});
  // Stops the test if lines are missing, because the next checks index into the list.
  ASSERT_EQ(receipt.size(), 15u);
  // Of the name's 65 characters 46 are left. The unit price still ends at column 65 and the cost
  // at column 79, as on the short line for salt.
  EXPECT_EQ(receipt[7], " 1  Ointment of the seven sleepers, in a stoppered             25            25");
  EXPECT_EQ(receipt[8], " 2  Salt                                                      0.1           0.2");
  for (const std::string& line : receipt) EXPECT_LE(line.size(), 79u) << line;

  // The report without the receipt keeps the name whole.
  s.run.Options.Receipt = false;
  s.host.PrintJobs.clear();
  // The records set by ReceiptOf are still in the run, so the same purchases are printed again.
  s.Drive(ShowPurchases, "2\r");
  ASSERT_EQ(s.host.PrintJobs.size(), 1u);
  // The item stands at index 6 here and at 7 on the receipt, which has the time line above it.
  EXPECT_EQ(s.host.PrintJobs[0][6], " 1  " + name);
}

TEST(Receipt, UnitPricesAreWhatAPurchaseChargesAndUnknownOnesAreLeftBare) {
  // The expected figures show how each price is read: "3 sp" as 3, "1,5" as 1, "2d6" as 2000000
  // and " .5" as 0. Two oils at different prices leave the price open, while two salts at the same
  // price do not.
  Session s(
      Shop({{"Tavern",
             {"Ale=3 sp", "Wine=1,5", "Gem=2d6", "Nail= .5", "Oil=1", "Oil=2", "Salt=1", "Salt=1", "", "Cellar key=5"}},
            {"Sundries", {"Rope=2"}}}));
  // One-digit hours and minutes show the padding: this time must print as 00:05.
  s.host.Clock = {2031, 11, 30, 0, 5};
  s.run.Funds = 10;
  const Lines receipt = ReceiptOf(s, {{2, "Ale", 1},
                                      {1, "Wine", 1},
                                      {1.5f, "Gem", 1},
                                      {4, "Nail", 1},
                                      {1, "Oil", 1},  // two oils at two prices: which one is not known
                                      {2, "Salt", 1},
                                      {1, "Cellar key", 1},      // after the empty line: never offered
                                      {1, "Dagger", 0, "Arms"},  // a purse's, sold nowhere now
                                      {3, "Rope", 2, "Kit"}});   // a purse's, in a category renamed since
  // Lines without a known price add nothing: the tavern's subtotal is 6 + 1 + 3000000 + 0 + 2 =
  // 3000009. Arms has no priced line and so no subtotal at all. The rope takes its price from
  // category 2 but stands under its own title, Kit.
  EXPECT_EQ(receipt, (Lines{"",
                            "ITEMS PURCHASED:",
                            "PRINTED: 2031-11-30 00:05                                    EACH          COST",
                            "",
                            "",
                            "Tavern",
                            "",
                            " 2  Ale                                                         3             6",
                            " 1  Wine                                                        1             1",
                            " 1.5  Gem                                                 2000000       3000000",
                            " 4  Nail                                                        0             0",
                            " 1  Oil",
                            " 2  Salt                                                        1             2",
                            " 1  Cellar key",
                            "                                                        SUBTOTAL:       3000009",
                            "",
                            "Arms",
                            "",
                            " 1  Dagger",
                            "",
                            "Kit",
                            "",
                            " 3  Rope                                                        2             6",
                            "                                                        SUBTOTAL:             6",
                            "",
                            "                                                     TOTAL SPENT:       3000015",
                            "",
                            "MONEY:  10 ",
                            ""}));
}

TEST(Receipt, NoPurchasesGiveATotalOfNothingAndTheCoinLinesStay) {
  Session s(kOutfitter);
  // With this set, the three coin lines take the place of the MONEY line.
  s.run.ConverterUsed = true;
  s.run.Funds = 12.34f;
  EXPECT_EQ(
      ReceiptOf(s, {}),
      (Lines{"", "ITEMS PURCHASED:", "PRINTED: 2027-01-02 18:04                                    EACH          COST",
             "", "", "                                                     TOTAL SPENT:             0", "",
             "  GOLD:  12 ", "SILVER:  6 ", "COPPER:  8 ", ""}));
}

TEST(Receipt, AmountsTakeTheDecimalsTheyNeed) {
  struct Case {
    // A long double lets the table hold values that single precision cannot, such as 16777217 and
    // 6e38, so that any rounding seen is done by ReceiptAmount.
    long double gold;
    const char* text;
  } cases[] = {
      {2, "2"},
      {0.01f, "0.01"},         // held as 0.00999999977
      {12.3f * 3.0L, "36.9"},  // rounded to single as a cost is
      {0.015f, "0.015"},       // 1.5 pieces at a copper
      {-7, "-7"},              // sold to the shop
      {-0.0L, "0"},            // a free item sold back
      {1e-7f, "0.0000001"},    // fixed, never an exponent
      {16777217, "16777216"},  // single precision's whole numbers
      {6e38L, "6e+38"},        // a sum beyond single precision
  };
  for (const Case& c : cases) EXPECT_EQ(ReceiptAmount(c.gold), c.text) << c.text;
}

}  // namespace
}  // namespace quorven
