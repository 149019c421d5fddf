// The main menu: its header, the category list for every count, and its answers.
#include "screens/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/run_program.h"
#include "support/console_grid.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::GridOf;
using testing::Look;
using testing::NumberedShop;
using testing::ScreenMatches;
using testing::Session;
using testing::ShopSpec;
using testing::Stop;

// The bar's background in kLooks depends on this value: 11 without the bright bit of 8 leaves 3. A
// new colour here needs that look changed too.
constexpr int kFore = 11;
constexpr int kAccent = 6;

// ForeColor, AccentColor, and the bar's black on the dark half of ForeColor.
const testing::Looks kLooks = {
    {'f', Look{.Fore = kFore}}, {'a', Look{.Fore = kAccent}}, {'b', Look{.Fore = 0, .Back = 3}}};

// The tests change titles in the returned spec before they build a Session from it.
ShopSpec Shop(int categories) {
  ShopSpec shop = NumberedShop(categories);
  shop.ForeColor = kFore;
  shop.AccentColor = kAccent;
  return shop;
}

// Drives the menu afresh with the keys, keeping the choice it returns.
testing::Outcome Choose(Session& s, std::string_view keys, MainMenuChoice& chosen) {
  // The assignment happens only if the menu returns. When the keys run out or the run ends, chosen
  // keeps its earlier value, so callers check for Stop::Returned as well.
  return s.Drive([&chosen](Run& r) { chosen = ShowMainMenu(r); }, keys);
}

// The menu's prompt takes the last entry's number and refuses the one after it
// with the bell; drives the menu afresh.
void ExpectLastEntry(Session& s, int count) {
  // Callers may have rung the bell in this session already, so only the increase is checked.
  const int bells = s.host.Bells;
  // For a count of 38 the keys are "39", Enter, "38", Enter: one refusal, then the last entry.
  // This ties the prompt's limit to the number of entries listed.
  const std::string keys = std::to_string(count + 1) + "\r" + std::to_string(count) + "\r";
  MainMenuChoice chosen;
  EXPECT_EQ(Choose(s, keys, chosen).How, Stop::Returned) << count;
  EXPECT_EQ(chosen.Category, count) << count;
  EXPECT_EQ(s.host.Bells, bells + 1) << count;
}

TEST(ShowMainMenu, HeaderRulesAndBar) {
  Session s(Shop(1));
  // With no keys the menu draws itself and stops at its first read, which leaves the finished
  // screen to compare. The other layout tests use the same trick.
  EXPECT_EQ(s.Drive(ShowMainMenu, "").How, Stop::OutOfKeys);
  // A row listed with nothing after its bar must be blank, while a row left out is not compared.
  // This test covers the whole frame, so the later ones can list just the rows they are about.
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 1| {f:Quorven.exe}                       {f:MAIN MENU}                     {f:Version:} {a:1.01}
 2|{f:───────────────────────────────────────────────────────────────────────────────}
 3|         {f: 1 - }{a:Category 1}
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
22|{f:───────────────────────────────────────────────────────────────────────────────}
23|                               {f:INPUT SELECTION:} ‸
24|
25|{b: <Q>uit Program  <D>isplay/Print Purchases                                     }
)",
                            kLooks));
  ExpectLastEntry(s, 1);
}

// Ten entries fill a column on the odd rows 3 to 21, so entry n of the first column stands on row
// 2n + 1 and entry 11 starts again on row 3. The second column begins at column 40 whatever the
// width of the number or title before it.
TEST(ShowMainMenu, UpToTwentyCategoriesStandOnEverySecondRow) {
  Session s(Shop(20));
  s.Drive(ShowMainMenu, "");
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 3|         {f: 1 - }{a:Category 1}               {f: 11 - }{a:Category 11}
 4|
 5|         {f: 2 - }{a:Category 2}               {f: 12 - }{a:Category 12}
 6|
 7|         {f: 3 - }{a:Category 3}               {f: 13 - }{a:Category 13}
 8|
 9|         {f: 4 - }{a:Category 4}               {f: 14 - }{a:Category 14}
10|
11|         {f: 5 - }{a:Category 5}               {f: 15 - }{a:Category 15}
12|
13|         {f: 6 - }{a:Category 6}               {f: 16 - }{a:Category 16}
14|
15|         {f: 7 - }{a:Category 7}               {f: 17 - }{a:Category 17}
16|
17|         {f: 8 - }{a:Category 8}               {f: 18 - }{a:Category 18}
18|
19|         {f: 9 - }{a:Category 9}               {f: 19 - }{a:Category 19}
20|
21|         {f: 10 - }{a:Category 10}             {f: 20 - }{a:Category 20}
)",
                            kLooks));
  ExpectLastEntry(s, 20);
}

// Rows 3 to 21 give 19 places in a column, so entry 20 opens the second one and entry 21 stands on
// row 4. The counts 21 and 38 are the two ends of this layout: the first that is too many for
// every second row, and the last that fits in two columns.
TEST(ShowMainMenu, FromTwentyOneCategoriesEveryRowIsUsed) {
  struct Case {
    int Count;
    const char* Screen;
  };
  for (Case c : {Case{21, R"(
 3|         {f: 1 - }{a:Category 1}               {f: 20 - }{a:Category 20}
 4|         {f: 2 - }{a:Category 2}               {f: 21 - }{a:Category 21}
 5|         {f: 3 - }{a:Category 3}
 6|         {f: 4 - }{a:Category 4}
 7|         {f: 5 - }{a:Category 5}
 8|         {f: 6 - }{a:Category 6}
 9|         {f: 7 - }{a:Category 7}
10|         {f: 8 - }{a:Category 8}
11|         {f: 9 - }{a:Category 9}
12|         {f: 10 - }{a:Category 10}
13|         {f: 11 - }{a:Category 11}
14|         {f: 12 - }{a:Category 12}
15|         {f: 13 - }{a:Category 13}
16|         {f: 14 - }{a:Category 14}
17|         {f: 15 - }{a:Category 15}
18|         {f: 16 - }{a:Category 16}
19|         {f: 17 - }{a:Category 17}
20|         {f: 18 - }{a:Category 18}
21|         {f: 19 - }{a:Category 19}
)"},
                 Case{38, R"(
 3|         {f: 1 - }{a:Category 1}               {f: 20 - }{a:Category 20}
 4|         {f: 2 - }{a:Category 2}               {f: 21 - }{a:Category 21}
 5|         {f: 3 - }{a:Category 3}               {f: 22 - }{a:Category 22}
 6|         {f: 4 - }{a:Category 4}               {f: 23 - }{a:Category 23}
 7|         {f: 5 - }{a:Category 5}               {f: 24 - }{a:Category 24}
 8|         {f: 6 - }{a:Category 6}               {f: 25 - }{a:Category 25}
 9|         {f: 7 - }{a:Category 7}               {f: 26 - }{a:Category 26}
10|         {f: 8 - }{a:Category 8}               {f: 27 - }{a:Category 27}
11|         {f: 9 - }{a:Category 9}               {f: 28 - }{a:Category 28}
12|         {f: 10 - }{a:Category 10}             {f: 29 - }{a:Category 29}
13|         {f: 11 - }{a:Category 11}             {f: 30 - }{a:Category 30}
14|         {f: 12 - }{a:Category 12}             {f: 31 - }{a:Category 31}
15|         {f: 13 - }{a:Category 13}             {f: 32 - }{a:Category 32}
16|         {f: 14 - }{a:Category 14}             {f: 33 - }{a:Category 33}
17|         {f: 15 - }{a:Category 15}             {f: 34 - }{a:Category 34}
18|         {f: 16 - }{a:Category 16}             {f: 35 - }{a:Category 35}
19|         {f: 17 - }{a:Category 17}             {f: 36 - }{a:Category 36}
20|         {f: 18 - }{a:Category 18}             {f: 37 - }{a:Category 37}
21|         {f: 19 - }{a:Category 19}             {f: 38 - }{a:Category 38}
)"}}) {
    // A new session for each count, so nothing from the longer or shorter list before it can stay
    // on the screen.
    Session s(Shop(c.Count));
    s.Drive(ShowMainMenu, "");
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), c.Screen, kLooks)) << c.Count;
    ExpectLastEntry(s, c.Count);
  }
}

// Each column is 26 wide, 6 for the number and 20 for the title, so the three take 3 * 26 = 78 and
// start at columns 1, 27 and 53. Numbers below 10 get an extra blank to keep the titles in line.
// Entry 39 opens the third column on row 3, and entry 50 falls on row 3 + 11 = 14.
TEST(ShowMainMenu, MoreThanThirtyEightCategoriesTakeThreeColumns) {
  struct Case {
    int Count;
    const char* Screen;
  };
  // The first title is cut to 20 characters and leaves the next column alone;
  // titles stand in fields of 20, so nothing reaches columns 79 and 80.
  for (Case c : {Case{39, R"(
 3| {f: 1 - }{a:Arms and Armour of E}{f: 20 - }{a:Category 20         }{f: 39 - }{a:Category 39         }
 4| {f: 2 - }{a:Category 2          }{f: 21 - }{a:Category 21         }
 5| {f: 3 - }{a:Category 3          }{f: 22 - }{a:Category 22         }
 6| {f: 4 - }{a:Category 4          }{f: 23 - }{a:Category 23         }
 7| {f: 5 - }{a:Category 5          }{f: 24 - }{a:Category 24         }
 8| {f: 6 - }{a:Category 6          }{f: 25 - }{a:Category 25         }
 9| {f: 7 - }{a:Category 7          }{f: 26 - }{a:Category 26         }
10| {f: 8 - }{a:Category 8          }{f: 27 - }{a:Category 27         }
11| {f: 9 - }{a:Category 9          }{f: 28 - }{a:Category 28         }
12|{f: 10 - }{a:Category 10         }{f: 29 - }{a:Category 29         }
13|{f: 11 - }{a:Category 11         }{f: 30 - }{a:Category 30         }
14|{f: 12 - }{a:Category 12         }{f: 31 - }{a:Category 31         }
15|{f: 13 - }{a:Category 13         }{f: 32 - }{a:Category 32         }
16|{f: 14 - }{a:Category 14         }{f: 33 - }{a:Category 33         }
17|{f: 15 - }{a:Category 15         }{f: 34 - }{a:Category 34         }
18|{f: 16 - }{a:Category 16         }{f: 35 - }{a:Category 35         }
19|{f: 17 - }{a:Category 17         }{f: 36 - }{a:Category 36         }
20|{f: 18 - }{a:Category 18         }{f: 37 - }{a:Category 37         }
21|{f: 19 - }{a:Category 19         }{f: 38 - }{a:Category 38         }
)"},
                 Case{50, R"(
 3| {f: 1 - }{a:Arms and Armour of E}{f: 20 - }{a:Category 20         }{f: 39 - }{a:Category 39         }
 4| {f: 2 - }{a:Category 2          }{f: 21 - }{a:Category 21         }{f: 40 - }{a:Category 40         }
 5| {f: 3 - }{a:Category 3          }{f: 22 - }{a:Category 22         }{f: 41 - }{a:Category 41         }
 6| {f: 4 - }{a:Category 4          }{f: 23 - }{a:Category 23         }{f: 42 - }{a:Category 42         }
 7| {f: 5 - }{a:Category 5          }{f: 24 - }{a:Category 24         }{f: 43 - }{a:Category 43         }
 8| {f: 6 - }{a:Category 6          }{f: 25 - }{a:Category 25         }{f: 44 - }{a:Category 44         }
 9| {f: 7 - }{a:Category 7          }{f: 26 - }{a:Category 26         }{f: 45 - }{a:Category 45         }
10| {f: 8 - }{a:Category 8          }{f: 27 - }{a:Category 27         }{f: 46 - }{a:Category 46         }
11| {f: 9 - }{a:Category 9          }{f: 28 - }{a:Category 28         }{f: 47 - }{a:Category 47         }
12|{f: 10 - }{a:Category 10         }{f: 29 - }{a:Category 29         }{f: 48 - }{a:Category 48         }
13|{f: 11 - }{a:Category 11         }{f: 30 - }{a:Category 30         }{f: 49 - }{a:Category 49         }
14|{f: 12 - }{a:Category 12         }{f: 31 - }{a:Category 31         }{f: 50 - }{a:Category 50         }
15|{f: 13 - }{a:Category 13         }{f: 32 - }{a:Category 32         }
16|{f: 14 - }{a:Category 14         }{f: 33 - }{a:Category 33         }
17|{f: 15 - }{a:Category 15         }{f: 34 - }{a:Category 34         }
18|{f: 16 - }{a:Category 16         }{f: 35 - }{a:Category 35         }
19|{f: 17 - }{a:Category 17         }{f: 36 - }{a:Category 36         }
20|{f: 18 - }{a:Category 18         }{f: 37 - }{a:Category 37         }
21|{f: 19 - }{a:Category 19         }{f: 38 - }{a:Category 38         }
)"}}) {
    ShopSpec shop = Shop(c.Count);
    // 29 characters, of which the first 20 end at the E of "Every". The entry beside it shows
    // whether the cut holds.
    shop.Categories[0].Title = "Arms and Armour of Every Kind";
    Session s(shop);
    s.Drive(ShowMainMenu, "");
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), c.Screen, kLooks)) << c.Count;
    ExpectLastEntry(s, c.Count);
  }
  Session s(Shop(50));
  MainMenuChoice chosen;
  // Here the last number is the very first answer, with no refusal before it as in
  // ExpectLastEntry.
  EXPECT_EQ(Choose(s, "50\r", chosen).How, Stop::Returned);
  EXPECT_EQ(chosen.Category, 50);
}

// Entry 3 has the empty title, so entry 4 is dropped as well although it has one. The prompt's
// limit must follow the shortened list: 3 is refused and 2 is the last number taken.
TEST(ShowMainMenu, AnEmptyTitleEndsTheList) {
  ShopSpec shop = Shop(4);
  shop.Categories[2].Title = "";
  Session s(shop);
  // The refused 3 makes the prompt read again, and there the keys run out.
  EXPECT_EQ(s.Drive(ShowMainMenu, "3\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.host.Bells, 1);
  ExpectLastEntry(s, 2);
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 3|         {f: 1 - }{a:Category 1}
 4|
 5|         {f: 2 - }{a:Category 2}
 6|
 7|
 8|
 9|
)",
                            kLooks));
}

TEST(ShowMainMenu, ALongTitleInTheSecondColumnStartsOnTheNextRow) {
  ShopSpec shop = Shop(12);
  // The number " 11 - " takes columns 40 to 45, so the title starts at 46. 35 characters end
  // exactly at column 80; 36 would need column 81, so that title moves whole to column 1 of the
  // next row while its number stays behind.
  shop.Categories[10].Title = std::string(35, 'a');  // entry 11 at row 3, column 40: fits
  shop.Categories[11].Title = std::string(36, 'b');  // entry 12 at row 5: does not
  Session s(shop);
  s.Drive(ShowMainMenu, "");
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 3|         {f: 1 - }{a:Category 1}               {f: 11 - }{a:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa}
 4|
 5|         {f: 2 - }{a:Category 2}               {f: 12 - }
 6|{a:bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb}
)",
                            kLooks));
}

TEST(ShowMainMenu, ANumberChoosesTheCategory) {
  struct Case {
    const char* Keys;
    int Category;
    // The number of answers refused before the one that is taken.
    int Bells;
  };
  // With five entries, 6 and 0 are out of range, and 4.6 is rounded to 5 and taken. In the last
  // case X, Dd, quit, -1 and "d " each ring once, which makes five: a command letter counts only
  // when nothing follows it, not even a blank.
  for (Case c : {Case{"3\r", 3, 0}, Case{"5\r", 5, 0}, Case{"6\r2\r", 2, 1}, Case{"0\r4.6\r", 5, 1},
                 Case{"X\rDd\rquit\r-1\rd \r1\r", 1, 5}}) {
    Session s(Shop(5));
    MainMenuChoice chosen;
    EXPECT_EQ(Choose(s, c.Keys, chosen).How, Stop::Returned) << c.Keys;
    EXPECT_EQ(chosen.Category, c.Category) << c.Keys;
    EXPECT_EQ(s.host.Bells, c.Bells) << c.Keys;
  }
}

TEST(ShowMainMenu, ReturnDoesNothingThere) {
  for (const char* answer : {"R", "r"}) {
    Session s(Shop(3));
    std::vector<Console> seen;
    // The hook refers to seen and s, so both must outlive the call to Choose below.
    s.host.BeforeKey = [&] { seen.push_back(s.run.Console); };
    // The answer after "R" is the menu's own: no return dialog asks for an item.
    MainMenuChoice chosen;
    EXPECT_EQ(Choose(s, std::string(answer) + "\r2\r", chosen).How, Stop::Returned) << answer;
    EXPECT_EQ(chosen.Category, 2) << answer;
    // R is passed over silently, unlike an unknown letter such as X, which rings.
    EXPECT_EQ(s.host.Bells, 0) << answer;
    // Four reads: the letter, Enter, 2 and Enter. A dialog asking for an item would have used up
    // the later keys.
    ASSERT_EQ(seen.size(), 4u);
    // The third read comes right after R was entered: the letter is already blanked out and the
    // cursor is back at the start of the answer.
    EXPECT_TRUE(ScreenMatches(GridOf(seen[2]), R"(
23|                               {f:INPUT SELECTION:} ‸{a:   }
)",
                              kLooks))
        << answer;
  }
}

// The menu hands "D" and Enter back; the screen flow shows the report and the menu again.
TEST(ChooseCategory, DisplayAndEnterOfferTheReportThenTheMenuAfresh) {
  // The empty string stands for Enter alone.
  for (const char* answer : {"D", "d", ""}) {
    Session s(Shop(3));
    // The report's device choice, the screen list and its key.
    EXPECT_EQ(s.Drive(ChooseCategory, std::string(answer) + "\r").How, Stop::OutOfKeys);
    // The keys end at the report's first question, so the menu must have been wiped and the device
    // choice must stand at the top.
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 1|(1)Screen (2)Printer
 2|Select:
 3|
)")) << answer;

    // A second session goes all the way through: 1 and Enter choose the screen, x leaves the list,
    // and the menu then runs out of keys.
    Session again(Shop(3));
    again.host.BeforeKey = [&] {
      // Scribble on the screen during the report: the menu must wipe it.
      if (again.host.KeysLeft() == 1) {
        // Row 12 is one that a menu of three categories leaves blank, so drawing the menu would
        // not cover the mark. Only clearing the screen first removes it.
        again.run.Console.MoveCursor(12, 60);
        again.run.Console.WriteText("#");
      }
    };
    EXPECT_EQ(again.Drive(ChooseCategory, std::string(answer) + "\r1\rx").How, Stop::OutOfKeys);
    // Colours are marked on row 7 alone; those of the header are checked in HeaderRulesAndBar. Row
    // 12 must be blank, without the mark.
    EXPECT_TRUE(ScreenMatches(GridOf(again.Screen()), R"(
 1| Quorven.exe                       MAIN MENU                     Version: 1.01
 2|───────────────────────────────────────────────────────────────────────────────
 3|          1 - Category 1
 4|
 5|          2 - Category 2
 6|
 7|         {f: 3 - }{a:Category 3}
 8|
 9|
10|
11|
12|
)",
                              kLooks))
        << answer;
    EXPECT_EQ(again.host.Bells, 0);
  }
}

TEST(ShowMainMenu, WithNoCategoriesEveryNumberIsRefused) {
  Session s(Shop(0));
  // Three answers but two bells: 1 and 0 are refused, while r passes without a sound, as it does
  // when there are categories.
  EXPECT_EQ(s.Drive(ShowMainMenu, "1\r0\rr\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.host.Bells, 2);
  // Rows 3 to 21 are the whole list area, so not even a number may be drawn there.
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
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
)"));
  // Quitting must still work when there is nothing to choose.
  EXPECT_EQ(s.Drive(ShowMainMenu, "q\r").How, Stop::Ended);
}

}  // namespace
}  // namespace quorven
