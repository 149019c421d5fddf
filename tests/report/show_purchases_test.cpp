// The device choice and the printed report: its lines, the money, and the printer
// message when the spooler does not take the job.
#include "report/purchases_report.h"

#include <gtest/gtest.h>

#include "support/console_grid.h"
#include "support/session.h"
#include "support/shop_colours.h"
#include "support/watching_host.h"

namespace quorven {
namespace {

using testing::ColouredShop;
using testing::GridOf;
using testing::kShopLooks;
using testing::ScreenMatches;
using testing::Stop;
using testing::WatchedRun;

// A record's category is the 1-based position in this catalogue, so in these tests 1 is Weapons, 2
// is Armour and 3 is Tools.
testing::ShopSpec Shop() { return ColouredShop({{"Weapons", {}}, {"Armour", {}}, {"Tools", {}}}); }

using Lines = std::vector<std::string>;

// The printed report's lines around its categories, with the money lines given.
Lines Report(const Lines& categories, const Lines& money) {
  Lines report = {"", "ITEMS PURCHASED:", ""};
  // Each category brings its own blank line, title and second blank line. With no categories, the
  // blank after the heading and the one before the money stand next to each other, as the tests
  // that pass {} expect.
  report.insert(report.end(), categories.begin(), categories.end());
  report.push_back("");
  report.insert(report.end(), money.begin(), money.end());
  report.push_back("");
  return report;
}

class ShowPurchasesTest : public ::testing::Test {
 protected:
  // 12.5 has an exact binary form, so the money line stays short and the balance can be compared
  // with == after a run.
  ShowPurchasesTest() : shop_(Shop()) { shop_.run.Funds = 12.5f; }

  // The keys must answer every prompt of the run: "2\r" chooses the printer and ends the answer,
  // and further characters go to whatever waits next, such as the printer message.
  testing::Outcome Show(std::string_view keys) { return shop_.Drive(ShowPurchases, keys); }
  // Refers to the host's own list, which grows with each report taken; a test that prints several
  // times must clear it or count them all.
  const std::vector<Lines>& jobs() { return shop_.host.PrintJobs; }

  WatchedRun shop_;
};

TEST_F(ShowPurchasesTest, RopeInToolsWithTheMoneyLeft) {
  shop_.run.PurchaseList.Records = {{3, "Rope", 3}};
  ASSERT_EQ(Show("2\r").How, Stop::Returned);
  ASSERT_EQ(jobs().size(), 1u);
  EXPECT_EQ(jobs()[0], Report({"", "Tools", "", " 3  Rope"}, {"MONEY:  12.5 "}));
}

// A float is printed with up to 16 significant digits of its exact value, so 12.3f shows as
// 12.30000019073486. A blank stands where a minus sign would, and another blank follows the
// number.
TEST_F(ShowPurchasesTest, MoneyInThePrintedNumberForm) {
  struct Case {
    float funds;
    const char* line;
  } cases[] = {{12.3f, "MONEY:  12.30000019073486 "}, {0, "MONEY:  0 "}, {-3.5f, "MONEY: -3.5 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    shop_.run.Funds = c.funds;
    // Without this, the second case would find two jobs and fail the size check.
    shop_.host.PrintJobs.clear();
    Show("2\r");
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0], Report({}, {c.line}));
  }
}

TEST_F(ShowPurchasesTest, CoinLinesWhenTheConverterWasUsed) {
  shop_.run.ConverterUsed = true;
  shop_.run.Funds = 12.34f;
  shop_.run.PurchaseList.Records = {{1, "Sword", 1}};
  Show("2\r");
  ASSERT_EQ(jobs().size(), 1u);
  // Silver counts twentieths of a gold piece and copper tenths of a silver one: 0.34 * 20 = 6.8
  // gives 6 silver, and the remaining 0.8 * 10 gives 8 copper.
  EXPECT_EQ(jobs()[0], Report({"", "Weapons", "", " 1  Sword"}, {"  GOLD:  12 ", "SILVER:  6 ", "COPPER:  8 "}));
}

TEST_F(ShowPurchasesTest, SecondEditionCoinLinesCountTenthsAndHundredths) {
  shop_.run.Options.Coins = CoinEdition::Second;
  shop_.run.ConverterUsed = true;
  shop_.run.Funds = 12.34f;
  Show("2\r");
  ASSERT_EQ(jobs().size(), 1u);
  EXPECT_EQ(jobs()[0], Report({}, {"  GOLD:  12 ", "SILVER:  3 ", "COPPER:  4 "}));
}

TEST_F(ShowPurchasesTest, RecordsComeBackWhole) {
  // The purchases are deliberately mixed: the report groups them in catalogue order but keeps the
  // buying order within a category, so Oil.lamp*2, Dust and Nails stay in that order under Tools.
  // Negative, fractional and very small counts, and names with punctuation, must come through
  // unchanged.
  shop_.run.PurchaseList.Records = {
      {2.5f, "Oil.lamp*2", 3}, {-3, "Pole", 1}, {1e-5f, "Dust", 3}, {1, "Rope", 2}, {4, "Nails", 3}};
  Show("2\r");
  ASSERT_EQ(jobs().size(), 1u);
  EXPECT_EQ(jobs()[0], Report({"", "Weapons", "", "-3  Pole", "", "Armour", "", " 1  Rope", "", "Tools", "",
                               " 2.5  Oil.lamp*2", " 9.999999747378752E-06  Dust", " 4  Nails"},
                              {"MONEY:  12.5 "}));
}

TEST_F(ShowPurchasesTest, EachReportIsOneJobOfItsOwn) {
  shop_.run.PurchaseList.Records = {{3, "Rope", 3}};
  Show("2\r");
  Show("2\r");
  ASSERT_EQ(jobs().size(), 2u);
  EXPECT_EQ(jobs()[0], jobs()[1]);
}

TEST_F(ShowPurchasesTest, TheScreenKeepsTheDeviceChoiceWhilePrinting) {
  Show("2\r");
  ASSERT_EQ(shop_.host.AtPrintJobs.size(), 1u);
  EXPECT_TRUE(ScreenMatches(GridOf(shop_.host.AtPrintJobs[0]), R"(
 1|{f:(1)Screen (2)Printer}
 2|{f:Select:} {a:2}
 3|
 4|
 5|
 6|
 7|
 8|
 9|
10|
11|
12|
13|
14|
15|
16|
17|
18|
19|
20|
21|
22|
23|
24|
25|
)",
                            kShopLooks));
}

TEST_F(ShowPurchasesTest, OnlyOneAndTwoAreAccepted) {
  // One screen is kept for each key read, taken just before it. The last three keys are the blank,
  // 2 and Enter, so the third screen from the end shows the prompt after the long answer was
  // refused.
  std::vector<Console> seen;
  shop_.host.BeforeKey = [&] { seen.push_back(shop_.run.Console); };
  // Refused: 15, 1x, 1 with a blank, the empty answer, and a long answer; then a
  // blank and 2, which selects the printer.
  ASSERT_EQ(Show("15\r1x\r1 \r\r1234567\r 2\r").How, Stop::Returned);
  // One bell for each of the five refused answers. A blank after the digit is refused, while one
  // before it is accepted.
  EXPECT_EQ(shop_.host.Bells, 5);
  EXPECT_EQ(jobs().size(), 1u);
  // Before the last answer is typed: only the first 5 columns of the long one
  // were blanked.
  EXPECT_TRUE(ScreenMatches(GridOf(seen[seen.size() - 3]), R"(
 2|{f:Select:} ‸{a:     67}
)",
                            kShopLooks));
}

TEST_F(ShowPurchasesTest, OneListsOnTheScreen) {
  shop_.run.PurchaseList.Records = {{3, "Rope", 3}};
  std::vector<Console> seen;
  shop_.host.BeforeKey = [&] { seen.push_back(shop_.run.Console); };
  // The blank after Enter answers the list's final wait.
  ASSERT_EQ(Show("1\r ").How, Stop::Returned);
  EXPECT_TRUE(jobs().empty());
  EXPECT_TRUE(ScreenMatches(GridOf(seen.back()), R"(
 1|                                ITEMS PURCHASED
 2|{f:───────────────────────────────────────────────────────────────────────────────}
 3|
 4|{f:Tools}
 5|
 6|{a: 3  Rope}
)",
                            kShopLooks));
  EXPECT_EQ(shop_.host.KeysLeft(), 0u);
}

TEST_F(ShowPurchasesTest, ARefusalAsksAndHandsTheWholeJobOverAgain) {
  shop_.run.PurchaseList.Records = {{3, "Rope", 3}};
  // Two refusals are queued; once they are used up the host takes the job, so the third attempt
  // succeeds. The keys x and y each answer one message.
  shop_.host.PrinterAnswers = {PrintResult::Refused("Host is down"), PrintResult::Refused("Host is down")};
  std::vector<Console> seen;
  shop_.host.BeforeKey = [&] { seen.push_back(shop_.run.Console); };
  ASSERT_EQ(Show("2\rxy").How, Stop::Returned);
  EXPECT_EQ(shop_.host.RefusedPrintJobs, 2);
  ASSERT_EQ(jobs().size(), 1u);
  // The job is complete and appears once, so the refused attempts left no partial or doubled
  // lines.
  EXPECT_EQ(jobs()[0], Report({"", "Tools", "", " 3  Rope"}, {"MONEY:  12.5 "}));
  EXPECT_EQ(shop_.host.Bells, 2);
  // The message, at the key that answers it.
  EXPECT_TRUE(ScreenMatches(GridOf(seen.back()), R"(
 1|Please Check Printer
 2|Press any key to Continue.
 3|(Esc gives up printing; your purchases are kept.)
 4|Host is down
)"));
  EXPECT_EQ(shop_.host.KeysLeft(), 0u);
}

TEST_F(ShowPurchasesTest, EscAtThePrinterMessageGivesUpAndKeepsThePurchases) {
  const std::vector<PurchaseRecord> bought = {{3, "Rope", 3}, {1, "Sword", 1}};
  shop_.run.PurchaseList.Records = bought;
  shop_.host.PrinterAnswers = {PrintResult::Refused("No default destination.")};
  ASSERT_EQ(Show("2\r\x1b").How, Stop::Returned);
  EXPECT_TRUE(jobs().empty());
  EXPECT_EQ(shop_.host.RefusedPrintJobs, 1);
  EXPECT_EQ(shop_.run.PurchaseList.Records, bought);
  EXPECT_EQ(shop_.run.Funds, 12.5f);

  // The next report prints whole, with nothing left over from the one given up.
  Show("2\r");
  // The single refusal was used up by the first report, so this one is taken at once, and the list
  // holds it alone.
  ASSERT_EQ(jobs().size(), 1u);
  EXPECT_EQ(jobs()[0], Report({"", "Weapons", "", " 1  Sword", "", "Tools", "", " 3  Rope"}, {"MONEY:  12.5 "}));
}

TEST(PrintCoinBreakdown, ThreeLinesWithLabelsOfEight) {
  Printer printer;
  PrintCoinBreakdown(12.34f, CoinEdition::First, printer);
  EXPECT_EQ(printer.Lines(), (Lines{"  GOLD:  12 ", "SILVER:  6 ", "COPPER:  8 "}));

  Printer negative;
  PrintCoinBreakdown(-0.5f, CoinEdition::First, negative);
  // Gold is rounded down, not towards zero: -0.5 becomes -1, leaving 0.5 to be made up by 10
  // silver, so silver and copper stay positive.
  EXPECT_EQ(negative.Lines(), (Lines{"  GOLD: -1 ", "SILVER:  10 ", "COPPER:  0 "}));
}

}  // namespace
}  // namespace quorven
