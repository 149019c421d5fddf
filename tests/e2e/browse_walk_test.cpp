// A walk through a small shop with the real program: title, converter, main
// menu, a category and back, then quit; cells and colours checked at each screen.
#include <gtest/gtest.h>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/screen_grid.h"
#include "support/terminal/terminal_grid.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;
using testing::Look;
using testing::Looks;

// The small shop's ForeColor 14 and AccentColor 11, and the command bar's black
// on the dark half of ForeColor.
const Looks kLooks = {{'f', Look{.Fore = 14}}, {'a', Look{.Fore = 11}}, {'b', Look{.Fore = 0, .Back = 6}}};

// All 25 rows are listed because ScreenMatches skips rows that are not named. The empty ones
// therefore check that nothing of an earlier screen is left, which matters when the menu is
// compared again after the category.
constexpr const char* kMainMenu = R"(
 1| {f:Quorven.exe}                       {f:MAIN MENU}                     {f:Version:} {a:1.01}
 2|{f:───────────────────────────────────────────────────────────────────────────────}
 3|         {f: 1 - }{a:Weapons}
 4|
 5|         {f: 2 - }{a:Armour}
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
22|{f:───────────────────────────────────────────────────────────────────────────────}
23|                               {f:INPUT SELECTION:} ‸
24|
25|{b: <Q>uit Program  <D>isplay/Print Purchases                                     }
)";

TEST(BrowseWalk, TitleConverterMenuCategoryBackAndQuit) {
  TempFolder folder;
  WriteSmallShop(folder);
  // Declared after the folder, so the session is destroyed before the folder object is.
  TerminalSession t(SessionOptions().In(folder.Path()));

  ASSERT_TRUE(ToFinances(t));
  EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
 8|                        {f:Please Enter Present Finances}
 9|                        {f:Press 0 for AD&D Converter}
10|
11|                        {f:FINANCES:} ‸
)",
                            kLooks));
  t.Type("0\r");

  // The program draws in its own time, so each step waits for a text of the new screen before
  // cells are compared or more keys are sent.
  ASSERT_TRUE(t.WaitForText(15, 25, "Enter Amount of Platinum Pieces:"));
  EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
11|                        {f:FINANCES:} {a:0}
12|{f:───────────────────────────────────────────────────────────────────────────────}
13|                        {f:AD&D Gold Piece Converter}
14|
15|                        {f:Enter Amount of Platinum Pieces:} ‸
)",
                            kLooks));
  t.Type("1\r");
  // The coin prompts share row 15. The blanks in the awaited text cover the end of the longer
  // platinum prompt and its typed answer, so the wait also proves that both were erased.
  ASSERT_TRUE(t.WaitForText(15, 25, "Enter Amount of Gold Pieces:            "));
  // Gold and electrum are answered in one go; the wait for the silver prompt shows that both were
  // taken.
  t.Type("2\r3\r");
  ASSERT_TRUE(t.WaitForText(15, 25, "Enter Amount of Silver Pieces:"));
  t.Type("-3\r");
  // A negative amount rings the bell and the silver question stays open, so the 4 typed next
  // answers it. Waiting for the bell makes sure the refusal came first.
  ASSERT_TRUE(t.WaitFor([&] { return t.Bells() >= 1; }));
  t.Type("4\r");
  ASSERT_TRUE(t.WaitForText(15, 25, "Enter Amount of Copper Pieces:"));
  // The 0 is wiped by the refusal.
  EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
11|                        {f:FINANCES:} {a:            }
)",
                            kLooks));
  t.Type("5\r");

  ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
  EXPECT_TRUE(ScreenMatches(GridOf(t), kMainMenu, kLooks));
  t.Type("1\r");

  // 1 platinum, 2 gold, 3 electrum, 4 silver and 5 copper come to 8.725.
  ASSERT_TRUE(t.WaitForText(1, 2, "MENU:"));
  // With platinum at 5 gold, electrum at 0.5, silver at 0.05 and copper at 0.005, the sum is 5 + 2
  // + 1.5 + 0.2 + 0.025 = 8.725. A refused -3 that still counted would show here.
  EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
 1| {f:MENU:} {a:Weapons}                         {f:MONEY:} {a:8.725}
 2|{f:───────────────────────────────────────────────────────────────────────────────}
 3|    {f: 1 - }{a:Dagger                  }{f:2}
 4|    {f: 2 - }{a:Long Sword              }{f:15}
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
22|{f:───────────────────────────────────────────────────────────────────────────────}
23|                               {f:INPUT SELECTION:} ‸
24|
25|{b: <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu     }
)",
                            kLooks));
  // ENTER on an empty input goes back to the previous menu.
  t.Type("\r");

  // Drawn afresh: nothing is left of the category screen.
  ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
  EXPECT_TRUE(ScreenMatches(GridOf(t), kMainMenu, kLooks));
  t.Type("Q\r");

  ASSERT_TRUE(t.WaitForExit());
  EXPECT_EQ(t.ExitStatus(), 0);
  // The earlier wait accepted one bell or more; the exact count shows that no other input in the
  // walk was refused.
  EXPECT_EQ(t.Bells(), 1);
}

}  // namespace
}  // namespace quorven::e2e
