// The category item screen: header, money line, item list layouts and answers.
#include "screens/category_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/run_program.h"
#include "support/console_grid.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::GridOf;
using testing::HasText;
using testing::Look;
using testing::NumberedItems;
using testing::ScreenMatches;
using testing::Session;
using testing::ShopSpec;
using testing::Stop;

// The looks below follow from these two numbers: 9 is 8 + 1, so the bar's background is 1, and 20
// is 16 + 4, which shows as colour 4 with blink.
constexpr int kFore = 9;
constexpr int kAccent = 20;  // blinking red

// ForeColor, AccentColor, and the bar's black on the dark half of ForeColor.
const testing::Looks kLooks = {
    {'f', Look{.Fore = kFore}}, {'a', Look{.Fore = 4, .Blink = true}}, {'b', Look{.Fore = 0, .Back = 1}}};

// Sundries comes first so that the category under test is number 2. A screen that mixed up
// category numbers would show or sell the Rope of category 1.
ShopSpec Shop(std::vector<std::string> items, std::string title = "Weapons") {
  ShopSpec shop;
  shop.ForeColor = kFore;
  shop.AccentColor = kAccent;
  shop.Categories.push_back({"Sundries", {"Rope=1"}});
  shop.Categories.push_back({std::move(title), std::move(items)});
  return shop;
}

// A session on category 2 of the shop with 100 gold pieces.
struct OnCategory : Session {
  explicit OnCategory(const ShopSpec& shop) : Session(shop) { run.Funds = 100; }
};

// The category screen of category 2, as the tests drive it.
void ShowSecondCategory(Run& run) { ShowCategoryScreen(run, 2); }

// Must give the same name as NumberedItems gives item k, since the page check below compares the
// two.
std::string Name(int k) { return "Item " + std::to_string(k); }

// The screen's prompt takes the last item's number, which opens the purchase
// dialog, and refuses the one after it with the bell; draws the screen afresh.
void ExpectLastItem(Session& s, int count) {
  // Bells are counted from here because the session may have rung before, as in the test of the
  // empty line.
  const int bells = s.host.Bells;
  // For a count of 3 the keys are "4", which is refused, then "3", which opens the purchase
  // dialog. The keys run out there, so the dialog's label is still on row 23 when the screen is
  // checked.
  const std::string keys = std::to_string(count + 1) + "\r" + std::to_string(count) + "\r";
  EXPECT_EQ(s.Drive(ShowSecondCategory, keys).How, Stop::OutOfKeys) << count;
  EXPECT_EQ(s.host.Bells, bells + 1) << count;
  EXPECT_TRUE(HasText(s.Screen(), 23, 32, "  NUMBER WANTED:")) << count;
}

TEST(ShowCategoryScreen, HeaderMoneyRulesAndBar) {
  OnCategory s(Shop(NumberedItems(3)));
  s.run.Funds = 1234.5f;
  // With no keys to read, the run stops at the first prompt and leaves the screen as it was drawn.
  // The other layout tests rely on this too.
  EXPECT_EQ(s.Drive(ShowSecondCategory, "").How, Stop::OutOfKeys);
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 1| {f:MENU:} {a:Weapons}                         {f:MONEY:} {a:1234.500     }
 2|{f:───────────────────────────────────────────────────────────────────────────────}
 3|    {f: 1 - }{a:Item 1                  }{f:1}
 4|    {f: 2 - }{a:Item 2                  }{f:2}
 5|    {f: 3 - }{a:Item 3                  }{f:3}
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
  ExpectLastItem(s, 3);
}

TEST(ShowCategoryScreen, ItemsInTwoColumnsWithAlignedHyphens) {
  struct Case {
    int Count;
    const char* Screen;
  };
  // Just the rows a pattern lists are compared, so the later cases give the rows where the layout
  // turns. Items 1 to 19 stand on rows 3 to 21, item k on row k + 2; the second column starts over
  // at row 3, which puts item 29 on row 12. Names start in column 10 and prices in column 34, or
  // in columns 46 and 70 for the second column.
  for (Case c : {Case{9, R"(
 3|    {f: 1 - }{a:Item 1                  }{f:1}
 4|    {f: 2 - }{a:Item 2                  }{f:2}
 5|    {f: 3 - }{a:Item 3                  }{f:3}
 6|    {f: 4 - }{a:Item 4                  }{f:4}
 7|    {f: 5 - }{a:Item 5                  }{f:5}
 8|    {f: 6 - }{a:Item 6                  }{f:6}
 9|    {f: 7 - }{a:Item 7                  }{f:7}
10|    {f: 8 - }{a:Item 8                  }{f:8}
11|    {f: 9 - }{a:Item 9                  }{f:9}
12|
)"},
                 // Item 10 steps one column left, so that the hyphens stay in line.
                 Case{10, R"(
11|    {f: 9 - }{a:Item 9                  }{f:9}
12|   {f: 10 - }{a:Item 10                 }{f:10}
13|
)"},
                 // 19 items fill the first column and leave the second empty.
                 Case{19, R"(
 3|    {f: 1 - }{a:Item 1                  }{f:1}
12|   {f: 10 - }{a:Item 10                 }{f:10}
21|   {f: 19 - }{a:Item 19                 }{f:19}
)"},
                 // Item 20 opens the second column at row 3.
                 Case{20, R"(
 3|    {f: 1 - }{a:Item 1                  }{f:1}     {f: 20 - }{a:Item 20                 }{f:20}
 4|    {f: 2 - }{a:Item 2                  }{f:2}
21|   {f: 19 - }{a:Item 19                 }{f:19}
)"},
                 // 38 items fill both columns.
                 Case{38, R"(
 3|    {f: 1 - }{a:Item 1                  }{f:1}     {f: 20 - }{a:Item 20                 }{f:20}
12|   {f: 10 - }{a:Item 10                 }{f:10}    {f: 29 - }{a:Item 29                 }{f:29}
21|   {f: 19 - }{a:Item 19                 }{f:19}    {f: 38 - }{a:Item 38                 }{f:38}
)"}}) {
    OnCategory s(Shop(NumberedItems(c.Count)));
    s.Drive(ShowSecondCategory, "");
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), c.Screen, kLooks)) << c.Count;
    ExpectLastItem(s, c.Count);
    // The page counts its items from 1, so the last one is at index Count. Its price is the text
    // after the "=", here the item's own number.
    const CategoryPage page = SplitCategoryItems(s.run.Catalogue, 2);
    EXPECT_EQ(page.Count, c.Count);
    EXPECT_EQ(page.Items[c.Count].Name, Name(c.Count));
    EXPECT_EQ(page.Items[c.Count].Price, std::to_string(c.Count));
  }
}

TEST(ShowCategoryScreen, MoreThanThirtyEightItemsTakeThreeColumns) {
  struct Case {
    // Each of the three columns is 26 wide: 6 for the number and hyphen, 12 for the name and 8 for
    // the price, so together they end at column 78. Rows fill as in the wider layout, 19 to a
    // column, which puts item 39 on row 3 and item 50 on row 14.
    int Count;
    const char* Screen;
  };
  // The first name and price are cut to their fields; nothing reaches columns 79 and 80.
  for (Case c : {Case{39, R"(
 3| {f: 1 - }{a:Two-handed  }{f:15 gp    20 - }{a:Item 20     }{f:20       39 - }{a:Item 39     }{f:39      }
 4| {f: 2 - }{a:Item 2      }{f:2        21 - }{a:Item 21     }{f:21      }
 5| {f: 3 - }{a:Item 3      }{f:3        22 - }{a:Item 22     }{f:22      }
 6| {f: 4 - }{a:Item 4      }{f:4        23 - }{a:Item 23     }{f:23      }
 7| {f: 5 - }{a:Item 5      }{f:5        24 - }{a:Item 24     }{f:24      }
 8| {f: 6 - }{a:Item 6      }{f:6        25 - }{a:Item 25     }{f:25      }
 9| {f: 7 - }{a:Item 7      }{f:7        26 - }{a:Item 26     }{f:26      }
10| {f: 8 - }{a:Item 8      }{f:8        27 - }{a:Item 27     }{f:27      }
11| {f: 9 - }{a:Item 9      }{f:9        28 - }{a:Item 28     }{f:28      }
12|{f: 10 - }{a:Item 10     }{f:10       29 - }{a:Item 29     }{f:29      }
13|{f: 11 - }{a:Item 11     }{f:11       30 - }{a:Item 30     }{f:30      }
14|{f: 12 - }{a:Item 12     }{f:12       31 - }{a:Item 31     }{f:31      }
15|{f: 13 - }{a:Item 13     }{f:13       32 - }{a:Item 32     }{f:32      }
16|{f: 14 - }{a:Item 14     }{f:14       33 - }{a:Item 33     }{f:33      }
17|{f: 15 - }{a:Item 15     }{f:15       34 - }{a:Item 34     }{f:34      }
18|{f: 16 - }{a:Item 16     }{f:16       35 - }{a:Item 35     }{f:35      }
19|{f: 17 - }{a:Item 17     }{f:17       36 - }{a:Item 36     }{f:36      }
20|{f: 18 - }{a:Item 18     }{f:18       37 - }{a:Item 37     }{f:37      }
21|{f: 19 - }{a:Item 19     }{f:19       38 - }{a:Item 38     }{f:38      }
)"},
                 Case{50, R"(
 3| {f: 1 - }{a:Two-handed  }{f:15 gp    20 - }{a:Item 20     }{f:20       39 - }{a:Item 39     }{f:39      }
 4| {f: 2 - }{a:Item 2      }{f:2        21 - }{a:Item 21     }{f:21       40 - }{a:Item 40     }{f:40      }
 5| {f: 3 - }{a:Item 3      }{f:3        22 - }{a:Item 22     }{f:22       41 - }{a:Item 41     }{f:41      }
 6| {f: 4 - }{a:Item 4      }{f:4        23 - }{a:Item 23     }{f:23       42 - }{a:Item 42     }{f:42      }
 7| {f: 5 - }{a:Item 5      }{f:5        24 - }{a:Item 24     }{f:24       43 - }{a:Item 43     }{f:43      }
 8| {f: 6 - }{a:Item 6      }{f:6        25 - }{a:Item 25     }{f:25       44 - }{a:Item 44     }{f:44      }
 9| {f: 7 - }{a:Item 7      }{f:7        26 - }{a:Item 26     }{f:26       45 - }{a:Item 45     }{f:45      }
10| {f: 8 - }{a:Item 8      }{f:8        27 - }{a:Item 27     }{f:27       46 - }{a:Item 46     }{f:46      }
11| {f: 9 - }{a:Item 9      }{f:9        28 - }{a:Item 28     }{f:28       47 - }{a:Item 47     }{f:47      }
12|{f: 10 - }{a:Item 10     }{f:10       29 - }{a:Item 29     }{f:29       48 - }{a:Item 48     }{f:48      }
13|{f: 11 - }{a:Item 11     }{f:11       30 - }{a:Item 30     }{f:30       49 - }{a:Item 49     }{f:49      }
14|{f: 12 - }{a:Item 12     }{f:12       31 - }{a:Item 31     }{f:31       50 - }{a:Item 50     }{f:50      }
15|{f: 13 - }{a:Item 13     }{f:13       32 - }{a:Item 32     }{f:32      }
16|{f: 14 - }{a:Item 14     }{f:14       33 - }{a:Item 33     }{f:33      }
17|{f: 15 - }{a:Item 15     }{f:15       34 - }{a:Item 34     }{f:34      }
18|{f: 16 - }{a:Item 16     }{f:16       35 - }{a:Item 35     }{f:35      }
19|{f: 17 - }{a:Item 17     }{f:17       36 - }{a:Item 36     }{f:36      }
20|{f: 18 - }{a:Item 18     }{f:18       37 - }{a:Item 37     }{f:37      }
21|{f: 19 - }{a:Item 19     }{f:19       38 - }{a:Item 38     }{f:38      }
)"}}) {
    std::vector<std::string> items = NumberedItems(c.Count);
    // Its name is longer than its field: the "s" of "sword", the twelfth character, is already
    // missing, which leaves a blank before the price. Of the price, "15 gp" shows, without the "^"
    // and what follows it.
    items[0] = "Two-handed sword=15 gp^heavy";
    OnCategory s(Shop(items));
    s.Drive(ShowSecondCategory, "");
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), c.Screen, kLooks)) << c.Count;
    ExpectLastItem(s, c.Count);
  }
}

TEST(ShowCategoryScreen, TheListEndsAtTheFirstEmptyLine) {
  // Club stands after the empty line, so it is neither drawn nor numbered: the answer 3 rings the
  // bell and the screen goes on asking.
  OnCategory s(Shop({"Axe=5", "Bow=30", "", "Club=1"}));
  EXPECT_EQ(s.Drive(ShowSecondCategory, "3\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.host.Bells, 1);
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 3|    {f: 1 - }{a:Axe                     }{f:5}
 4|    {f: 2 - }{a:Bow                     }{f:30}
 5|
 6|
)",
                            kLooks));
  ExpectLastItem(s, 2);

  // An empty first line leaves a category without items. The screen still opens, refuses 1 with
  // the bell and returns on ENTER.
  OnCategory none(Shop({"", "Club=1"}));
  EXPECT_EQ(none.Drive(ShowSecondCategory, "1\r\r").How, Stop::Returned);
  EXPECT_EQ(none.host.Bells, 1);
  EXPECT_TRUE(ScreenMatches(GridOf(none.Screen()), R"(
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
)",
                            kLooks));
}

TEST(ShowCategoryScreen, NamesInAFieldOfTwentyFourAndPricesWhole) {
  // An item with an empty name still takes a number and does not end the list, as an empty line
  // would. The name of 25 characters loses its last one. Prices start in column 34, which leaves
  // 47 columns of an 80-column row: the 48 nines are one too many and move whole to the start of
  // the next row, where a sixth item row would otherwise be.
  OnCategory s(
      Shop({std::string(25, 'n') + "=3", "=7", "Lamp oil=.5", std::string(10, 'w') + "=" + std::string(48, '9')}));
  s.Drive(ShowSecondCategory, "");
  // A price that does not fit in the rest of its row starts the next one.
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 3|    {f: 1 - }{a:nnnnnnnnnnnnnnnnnnnnnnnn}{f:3}
 4|    {f: 2 - }{a:                        }{f:7}
 5|    {f: 3 - }{a:Lamp oil                }{f:0.5}
 6|    {f: 4 - }{a:wwwwwwwwww              }
 7|{f:999999999999999999999999999999999999999999999999}
 8|
)",
                            kLooks));
}

TEST(ShowCategoryScreen, ALongTitleRunsOverMoneyAndTheAmountCoversItsEnd) {
  // The title starts in column 8 and its 45 letters reach column 52, so they cover "MONEY:" in
  // columns 40 to 45. The amount is written last, from column 47, which leaves 39 letters in view.
  // "5.000" ends in column 51; the blanks after it wipe the last letter, in column 52.
  OnCategory s(Shop(NumberedItems(1), std::string(45, 'T')));
  s.run.Funds = 5;
  s.Drive(ShowSecondCategory, "");
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 1| {f:MENU:} {a:TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT5.000     }
)",
                            kLooks));
}

TEST(ShowCategoryScreen, EnterGoesBackAndANumberBuysWithoutRedrawing) {
  OnCategory leave(Shop(NumberedItems(3)));
  EXPECT_EQ(leave.Drive(ShowSecondCategory, "\r").How, Stop::Returned);

  OnCategory s(Shop(NumberedItems(3)));
  s.host.BeforeKey = [&] {
    // A mark made while the purchase dialog asks: a redraw would wipe it.
    if (s.host.KeysLeft() == 2) {
      // The answer is echoed at the cursor, so the cursor goes back to where the dialog left it
      // once the mark is written.
      int row = s.Screen().CursorRow(), column = s.Screen().CursorColumn();
      s.run.Console.MoveCursor(24, 1);
      s.run.Console.WriteText("#");
      s.run.Console.MoveCursor(row, column);
    }
  };
  // The quantity 0 closes the dialog without a purchase and the screen asks again on row 23. The
  // mark on row 24 is still there, so the rest of the screen was not drawn again.
  EXPECT_EQ(s.Drive(ShowSecondCategory, "2.6\r0\r").How, Stop::OutOfKeys);
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
23|                               {f:INPUT SELECTION:} ‸{f:   }
24|#
)",
                            kLooks));

  // 2.6 names item 3, the one bought.
  OnCategory bought(Shop(NumberedItems(3)));
  // Two of item 3 cost 2 times 3 = 6, which takes Funds from 100 to 94. The amount on row 1 is
  // rewritten in place, and the blank in front of it covers the first digit of the 100.000 drawn
  // before.
  EXPECT_EQ(bought.Drive(ShowSecondCategory, "2.6\r2\r").How, Stop::OutOfKeys);
  EXPECT_EQ(bought.run.PurchaseList.Records, (std::vector<PurchaseRecord>{{2, "Item 3", 2}}));
  EXPECT_EQ(bought.run.Funds, 94);
  EXPECT_TRUE(ScreenMatches(GridOf(bought.Screen()), R"(
 1| {f:MENU:} {a:Weapons}                         {f:MONEY:} {a: 94.000     }
)",
                            kLooks));
}

// "R" returns an item of the category on show, in a dialog opened inside the
// dialog too: the same name bought in another category is another item.
TEST(ShowCategoryScreen, ReturnTakesTheItemOfThisCategory) {
  // The first run answers "R", item 2, quantity 1. The second opens a dialog inside the dialog,
  // and its extra ENTER closes the outer one. Had that ENTER reached the category screen, the run
  // would have ended as Returned and not as OutOfKeys.
  for (const char* keys : {"R\r2\r1\r", "R\rR\r2\r1\r\r"}) {
    SCOPED_TRACE(keys);
    OnCategory s(Shop({"Axe=5", "Rope=1"}));
    // Both records are named Rope and hold 2, so the category number alone tells them apart.
    // Returning one from category 2 lowers the second record to 1 and pays back its price of 1.
    s.run.PurchaseList.Records = {{2, "Rope", 1}, {2, "Rope", 2}};
    EXPECT_EQ(s.Drive(ShowSecondCategory, keys).How, Stop::OutOfKeys);
    EXPECT_EQ(s.run.PurchaseList.Records, (std::vector<PurchaseRecord>{{2, "Rope", 1}, {1, "Rope", 2}}));
    EXPECT_EQ(s.run.Funds, 101);
    EXPECT_EQ(s.host.Bells, 0);
  }
}

// The screen hands "D" back; the screen flow lists the purchases and draws the category again.
TEST(BrowseCategory, DisplayShowsThePurchasesThenTheScreenAfresh) {
  OnCategory s(Shop(NumberedItems(3)));
  s.host.BeforeKey = [&] {
    // Of the keys "d", ENTER and "x", the last is still unread while the report is on show. The
    // heading is expected there even though nothing has been bought.
    if (s.host.KeysLeft() == 1) {  // the report's key wait
      EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 1|                                ITEMS PURCHASED
)"));
      // Row 12 is blank on a category screen with three items, so this mark must be gone once the
      // screen is drawn afresh. The cursor is not put back, since the new drawing places it
      // itself.
      s.run.Console.MoveCursor(12, 60);
      s.run.Console.WriteText("#");
    }
  };
  // Goes through BrowseCategory because ShowCategoryScreen by itself would return on "D" without a
  // report. The "x" leaves the report, and the category's prompt then finds no more keys.
  EXPECT_EQ(s.Drive([](quorven::Run& r) { BrowseCategory(r, 2); }, "d\rx").How, Stop::OutOfKeys);
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 3|    {f: 1 - }{a:Item 1                  }{f:1}
 4|    {f: 2 - }{a:Item 2                  }{f:2}
 5|    {f: 3 - }{a:Item 3                  }{f:3}
 6|
12|
)",
                            kLooks));
  EXPECT_EQ(s.host.Bells, 0);
}

}  // namespace
}  // namespace quorven
