// Shopping through the real program on a terminal: buying, a refusal, a return,
// the list of purchases paged on the screen, and the printed report through a
// private CUPS scheduler, with the printer message when the queue refuses jobs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "printing/support/cups_scheduler.h"
#include "support/screen_grid.h"
#include "support/terminal/terminal_grid.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;
using testing::CupsScheduler;
using testing::Look;
using testing::Looks;

// Tools with three priced items, and Gear with 34 free ones to fill pages.
void WriteShoppingShop(const TempFolder& folder) {
  // The order of the files sets the menu numbers the tests type: 1 for Tools, 2 for Gear.
  folder.WriteFile("QUORVEN.CFG", DosLines({"Colour 14", "Accent 11", "Shopping test shop", "TOOLS.DAT", "GEAR.DAT"}));
  folder.WriteFile("TOOLS.DAT", DosLines({"Tools", "Rope=1", "Torch=.5", "Lantern=7"}));
  std::string gear = "Gear\r\n";
  // At price 0 the items can all be bought without touching the money. 34 of them are too many for
  // one page of the list: 27 fit after the Tools entries and 7 go over.
  for (int k = 1; k <= 34; ++k) gear += "Item " + std::to_string(k) + "=0\r\n";
  folder.WriteFile("GEAR.DAT", gear);
}

SessionOptions InFolder(const TempFolder& shop) {
  SessionOptions options;
  options.Folder = shop.Path();
  return options;
}

TEST(ShoppingOnTerminal, BuyRefuseReturnAndListInPages) {
  TempFolder shop;
  WriteShoppingShop(shop);
  TerminalSession session(InFolder(shop));
  ASSERT_TRUE(ToMainMenu(session, "100"));

  session.Type("1\r");
  ASSERT_TRUE(session.WaitForText(1, 8, "Tools"));
  session.Type("1\r3\r");  // 3 rope
  // 100 - 3 = 97. The leading blank checks that the 1 of 100.000 has been wiped.
  ASSERT_TRUE(session.WaitForText(1, 47, " 97.000"));
  // Taken just before the refusal, so that bells rung earlier do not count towards it.
  const int bells = session.Bells();
  session.Type("3\r50\r");  // 50 lanterns cost 350
  // 350 is more than the 97 left. The message gives way to the prompt by itself, so it is waited
  // for as passing text.
  ASSERT_TRUE(session.WaitForTransientText(23, 32, "INSUFFICENT FUNDS!"));
  EXPECT_EQ(session.Cell(23, 32).DosForeground(), 14);
  EXPECT_GT(session.Bells(), bells);
  // The refusal leads back to the same question for the lantern, so the 2 typed next is a number
  // wanted and not an item. 97 - 14 = 83.
  ASSERT_TRUE(session.WaitForText(23, 32, "  NUMBER WANTED:"));
  session.Type("2\r");  // 2 lanterns
  ASSERT_TRUE(session.WaitForText(1, 47, "83.000"));

  // R takes the item first and then the number. This leaves 2 of the 3 rope, as the list below
  // shows, and 83 + 1 = 84.
  session.Type("R\r1\r1\r");  // one rope back
  ASSERT_TRUE(session.WaitForText(1, 47, "84.000"));
  session.Type("R\r2\r1\r");  // no torch was bought
  // The three trailing blanks bring the message to 16 columns, the width of the prompts shown in
  // the same place, so nothing of a prompt is left behind it.
  ASSERT_TRUE(session.WaitForTransientText(23, 32, "NOT PURCHASED   "));
  ASSERT_TRUE(session.WaitForText(23, 32, "INPUT SELECTION:"));

  // Enter back to the main menu, then all 34 items of Gear.
  session.Type("\r2\r");
  ASSERT_TRUE(session.WaitForText(1, 8, "Gear"));
  // Each item takes two answers, its number and then a quantity of 1, typed ahead without waiting
  // for the screen.
  for (int k = 1; k <= 34; ++k) session.Type(std::to_string(k) + "\r1\r");
  session.Type("D\r");
  // AccentColor 11 for the list, ForeColor 14 for the rest.
  const Looks looks = {{'.', Look{.Fore = 11}}, {'f', Look{.Fore = 14}}};
  ASSERT_TRUE(session.WaitForText(1, 33, "ITEMS PURCHASED"));
  // The left column is filled down to row 20 before the right one starts: Gear has items 1 to 10
  // on the left and 11 to 27 on the right. The torch is missing, as none was bought.
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 1|                                {f:ITEMS PURCHASED}
 2|{f:───────────────────────────────────────────────────────────────────────────────}
 3|
 4|{f:Tools}                                   1  Item 11
 5|                                        1  Item 12
 6| 2  Rope                                1  Item 13
 7| 2  Lantern                             1  Item 14
 8|                                        1  Item 15
 9|{f:Gear}                                    1  Item 16
10|                                        1  Item 17
11| 1  Item 1                              1  Item 18
12| 1  Item 2                              1  Item 19
13| 1  Item 3                              1  Item 20
14| 1  Item 4                              1  Item 21
15| 1  Item 5                              1  Item 22
16| 1  Item 6                              1  Item 23
17| 1  Item 7                              1  Item 24
18| 1  Item 8                              1  Item 25
19| 1  Item 9                              1  Item 26
20| 1  Item 10                             1  Item 27
21|‸
22|{f:───────────────────────────────────────────────────────────────────────────────}
23|                           {f:Press Any Key to Continue...}
24|
25|
)",
                            looks));

  session.Type(" ");  // the next page
  // Both pages have the same title, so the wait is for an item that is on the second page alone.
  // The list goes on there without repeating the Gear heading.
  ASSERT_TRUE(session.WaitForText(3, 1, " 1  Item 28"));
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 1|                                {f:ITEMS PURCHASED}
 2|{f:───────────────────────────────────────────────────────────────────────────────}
 3| 1  Item 28
 4| 1  Item 29
 5| 1  Item 30
 6| 1  Item 31
 7| 1  Item 32
 8| 1  Item 33
 9| 1  Item 34
10|‸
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
22|{f:───────────────────────────────────────────────────────────────────────────────}
23|                           {f:Press Any Key to Continue...}
24|
25|
)",
                            looks));

  session.Type(" ");  // the category screen comes back
  ASSERT_TRUE(session.WaitForText(1, 8, "Gear"));
  session.Type("q\r");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);
}

// The report exactly as the printer gets it, for 3 rope with 9.5 gold left.
constexpr const char* kRopeReport =
    "\r\nITEMS PURCHASED:\r\n\r\n"
    "\r\nTools\r\n\r\n 3  Rope\r\n"
    "\r\nMONEY:  9.5 \r\n\r\n";

// Each test starts its own session, and these helpers take it from one known screen to the next.
// BuyRopeAndPrint ends once the printer is chosen; ExpectRopeListed and Quit both start from the
// main menu.
class PrintingOnTerminal : public testing::CupsSchedulerTest {
 protected:
  // Buys 3 rope out of 12.5, goes back to the main menu and asks for the printer.
  void BuyRopeAndPrint(TerminalSession& session) {
    // 12.5 less 3 rope at 1 leaves 9.5, the sum that kRopeReport ends with.
    ASSERT_TRUE(ToMainMenu(session, "12.5"));
    session.Type("1\r1\r3\r");
    ASSERT_TRUE(session.WaitForText(1, 47, " 9.500"));
    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
    session.Type("\r");
    ASSERT_TRUE(session.WaitForText(1, 1, "(1)Screen (2)Printer"));
    // What comes next depends on the queue, the main menu or the printer message, so the caller
    // does the waiting.
    session.Type("2\r");
  }

  // The list on the screen, from the main menu: the purchases are all there.
  void ExpectRopeListed(TerminalSession& session) {
    // The empty answer at the main menu brings up the choice of screen or printer, and 1 picks the
    // screen.
    session.Type("\r1\r");
    ASSERT_TRUE(session.WaitForText(1, 33, "ITEMS PURCHASED"));
    ASSERT_TRUE(session.WaitForText(6, 1, " 3  Rope"));
    session.Type(" ");
    ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  }

  void Quit(TerminalSession& session) {
    session.Type("q\r");
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 0);
  }
};

TEST_F(PrintingOnTerminal, TheJobIsExactlyTheReport) {
  TempFolder shop;
  WriteShoppingShop(shop);
  TerminalSession session(InFolder(shop));
  BuyRopeAndPrint(session);
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  std::vector<std::string> jobs = Cups().WaitForJobs(1);
  // Stops the test before jobs[0] is read from an empty list, and shows the scheduler's log to
  // tell why.
  ASSERT_EQ(jobs.size(), 1u) << Cups().Log();
  EXPECT_EQ(jobs[0], kRopeReport);
  Quit(session);
}

TEST_F(PrintingOnTerminal, RefusedJobAsksToCheckThePrinterThenPrintsOnce) {
  TempFolder shop;
  WriteShoppingShop(shop);
  TerminalSession session(InFolder(shop));
  Cups().RejectJobs();
  BuyRopeAndPrint(session);
  ASSERT_TRUE(session.WaitForText(1, 1, "Please Check Printer"));
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 1|Please Check Printer
 2|Press any key to Continue.
 3|(Esc gives up printing; your purchases are kept.)
 4|Destination "testq" is not accepting jobs.
 5|‸
)",
                            {{'.', Look{.Fore = 11}}}));
  EXPECT_TRUE(Cups().Jobs().empty());

  Cups().AcceptJobs();
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  std::vector<std::string> jobs = Cups().WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << Cups().Log();
  EXPECT_EQ(jobs[0], kRopeReport);
  // Nothing else follows once the program has ended: the job was handed over once.
  Quit(session);
  EXPECT_EQ(Cups().SettledStates(), std::vector<int>{CupsScheduler::kCompleted});
  EXPECT_EQ(Cups().Jobs().size(), 1u);
}

TEST_F(PrintingOnTerminal, EscAtThePrinterMessageKeepsThePurchases) {
  TempFolder shop;
  WriteShoppingShop(shop);
  TerminalSession session(InFolder(shop));
  Cups().RejectJobs();
  BuyRopeAndPrint(session);
  ASSERT_TRUE(session.WaitForText(1, 1, "Please Check Printer"));
  session.PressEscape();
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  Cups().AcceptJobs();
  ExpectRopeListed(session);
  // Nor did the report go later, up to the program's end.
  Quit(session);
  EXPECT_TRUE(Cups().SettledStates().empty());
  EXPECT_TRUE(Cups().Jobs().empty());
}

}  // namespace
}  // namespace quorven::e2e
