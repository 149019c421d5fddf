// The main menu: its header, the category list for every count, and its answers.
#include "screens/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/run_program.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::HasText;
using testing::NumberedShop;
using testing::RowIs;
using testing::Session;
using testing::ShopSpec;
using testing::Stop;

constexpr int kFore = 11;
constexpr int kAccent = 6;

ShopSpec Shop(int categories) {
  ShopSpec shop = NumberedShop(categories);
  shop.ForeColor = kFore;
  shop.AccentColor = kAccent;
  return shop;
}

std::string Title(int n) { return "Category " + std::to_string(n); }

// Entry n's number and hyphen in ForeColor, its title in AccentColor just after.
::testing::AssertionResult HasEntry(const Console& screen, int n, int row, int column, const std::string& title) {
  std::string number = " " + std::to_string(n) + " - ";
  ::testing::AssertionResult result = HasText(screen, row, column, number, kFore, 0);
  if (!result) return result;
  return HasText(screen, row, column + static_cast<int>(number.size()), title, kAccent, 0);
}

TEST(ShowMainMenu, HeaderRulesAndBar) {
  Session s(Shop(1));
  EXPECT_EQ(s.Drive(ShowMainMenu, "").How, Stop::OutOfKeys);
  const Console& screen = s.Screen();
  std::string header(80, ' ');
  header.replace(1, 11, "Quorven.exe").replace(35, 9, "MAIN MENU").replace(65, 8, "Version:").replace(74, 4, "1.01");
  EXPECT_TRUE(RowIs(screen, 1, header));
  EXPECT_TRUE(HasText(screen, 1, 2, "Quorven.exe", kFore, 0));
  EXPECT_TRUE(HasText(screen, 1, 36, "MAIN MENU", kFore, 0));
  EXPECT_TRUE(HasText(screen, 1, 66, "Version:", kFore, 0));
  EXPECT_TRUE(HasText(screen, 1, 75, "1.01", kAccent, 0));
  EXPECT_TRUE(HasText(screen, 2, 1, std::string(79, '\xC4'), kFore, 0));
  EXPECT_TRUE(HasText(screen, 22, 1, std::string(79, '\xC4'), kFore, 0));
  EXPECT_TRUE(
      HasText(screen, 25, 1, " <Q>uit Program  <D>isplay/Print Purchases" + std::string(37, ' '), 0, kFore - 8));
  EXPECT_TRUE(HasText(screen, 23, 32, "INPUT SELECTION:", kFore, 0));
  EXPECT_TRUE(HasEntry(screen, 1, 3, 10, Title(1)));
  EXPECT_TRUE(RowIs(screen, 4, ""));
  EXPECT_EQ(s.run.SelectionLimit, 1);
  EXPECT_TRUE(s.run.MainMenuActive);
}

TEST(ShowMainMenu, UpToTwentyCategoriesStandOnEverySecondRow) {
  Session s(Shop(20));
  s.Drive(ShowMainMenu, "");
  const Console& screen = s.Screen();
  for (int n = 1; n <= 10; ++n) EXPECT_TRUE(HasEntry(screen, n, 1 + 2 * n, 10, Title(n)));
  for (int n = 11; n <= 20; ++n) EXPECT_TRUE(HasEntry(screen, n, 2 * n - 19, 40, Title(n)));
  for (int row = 4; row <= 20; row += 2) EXPECT_TRUE(RowIs(screen, row, "")) << row;
  EXPECT_EQ(s.run.SelectionLimit, 20);
}

TEST(ShowMainMenu, FromTwentyOneCategoriesEveryRowIsUsed) {
  for (int count : {21, 38}) {
    Session s(Shop(count));
    s.Drive(ShowMainMenu, "");
    const Console& screen = s.Screen();
    for (int n = 1; n <= 19; ++n) EXPECT_TRUE(HasEntry(screen, n, n + 2, 10, Title(n))) << count;
    for (int n = 20; n <= count; ++n) EXPECT_TRUE(HasEntry(screen, n, n - 17, 40, Title(n))) << count;
    EXPECT_EQ(s.run.SelectionLimit, count);
    if (count == 21) {
      EXPECT_TRUE(HasText(screen, 5, 40, std::string(41, ' ')));
    }
  }
}

TEST(ShowMainMenu, MoreThanThirtyEightCategoriesTakeThreeColumns) {
  for (int count : {39, 50}) {
    ShopSpec shop = Shop(count);
    shop.Categories[0].Title = "Arms and Armour of Every Kind";  // cut to 20 characters
    Session s(shop);
    s.Drive(ShowMainMenu, "");
    const Console& screen = s.Screen();
    EXPECT_TRUE(HasEntry(screen, 1, 3, 2, "Arms and Armour of E"));
    EXPECT_TRUE(HasText(screen, 3, 27, " 20 - "));  // the cut title leaves the next column alone
    for (int n = 2; n <= 9; ++n) EXPECT_TRUE(HasEntry(screen, n, n + 2, 2, Title(n))) << n;
    for (int n = 10; n <= 19; ++n) EXPECT_TRUE(HasEntry(screen, n, n + 2, 1, Title(n))) << n;
    for (int n = 20; n <= 38; ++n) EXPECT_TRUE(HasEntry(screen, n, n - 17, 27, Title(n))) << n;
    for (int n = 39; n <= count; ++n) EXPECT_TRUE(HasEntry(screen, n, n - 36, 53, Title(n))) << n;
    // Titles stand in fields of 20: nothing reaches columns 79 and 80.
    for (int row = 3; row <= 21; ++row) EXPECT_TRUE(HasText(screen, row, 79, "  ")) << row;
    EXPECT_EQ(s.run.SelectionLimit, count);
  }
  Session s(Shop(50));
  EXPECT_EQ(s.Drive(ShowMainMenu, "50\r").How, Stop::Returned);
  EXPECT_EQ(s.run.CurrentCategory, 50);
}

TEST(ShowMainMenu, AnEmptyTitleEndsTheList) {
  ShopSpec shop = Shop(4);
  shop.Categories[2].Title = "";
  Session s(shop);
  EXPECT_EQ(s.Drive(ShowMainMenu, "3\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.host.Bells, 1);
  EXPECT_EQ(s.run.SelectionLimit, 2);
  EXPECT_TRUE(RowIs(s.Screen(), 7, ""));
}

TEST(ShowMainMenu, ALongTitleInTheSecondColumnStartsOnTheNextRow) {
  ShopSpec shop = Shop(12);
  shop.Categories[10].Title = std::string(35, 'a');  // entry 11 at row 3, column 40: fits
  shop.Categories[11].Title = std::string(36, 'b');  // entry 12 at row 5: does not
  Session s(shop);
  s.Drive(ShowMainMenu, "");
  EXPECT_TRUE(HasEntry(s.Screen(), 11, 3, 40, std::string(35, 'a')));
  EXPECT_TRUE(HasText(s.Screen(), 5, 40, " 12 - " + std::string(35, ' ')));
  EXPECT_TRUE(HasText(s.Screen(), 6, 1, std::string(36, 'b'), kAccent, 0));
}

TEST(ShowMainMenu, ANumberChoosesTheCategory) {
  struct Case {
    const char* Keys;
    float Category;
    int Bells;
  };
  for (Case c : {Case{"3\r", 3, 0}, Case{"5\r", 5, 0}, Case{"6\r2\r", 2, 1}, Case{"0\r4.6\r", 5, 1},
                 Case{"X\rDd\rquit\r-1\rd \r1\r", 1, 5}}) {
    Session s(Shop(5));
    EXPECT_EQ(s.Drive(ShowMainMenu, c.Keys).How, Stop::Returned) << c.Keys;
    EXPECT_EQ(s.run.CurrentCategory, c.Category) << c.Keys;
    EXPECT_EQ(s.host.Bells, c.Bells) << c.Keys;
    EXPECT_FALSE(s.run.MainMenuActive) << c.Keys;
  }
}

TEST(ShowMainMenu, ReturnDoesNothingThere) {
  for (const char* keys : {"R\r", "r\r"}) {
    Session s(Shop(3));
    EXPECT_EQ(s.Drive(ShowMainMenu, keys).How, Stop::OutOfKeys);
    EXPECT_EQ(s.host.Bells, 0);
    EXPECT_TRUE(s.run.MainMenuActive);
    EXPECT_TRUE(HasText(s.Screen(), 23, 1, std::string(31, ' ') + "INPUT SELECTION:   "));
    EXPECT_EQ(s.Screen().CursorColumn(), 49);
  }
}

// The menu hands "D" and Enter back; the screen flow shows the report and the menu again.
TEST(ChooseCategory, DisplayAndEnterOfferTheReportThenTheMenuAfresh) {
  for (const char* answer : {"D", "d", ""}) {
    Session s(Shop(3));
    // The report's device choice, the screen list and its key.
    EXPECT_EQ(s.Drive(ChooseCategory, std::string(answer) + "\r").How, Stop::OutOfKeys);
    EXPECT_TRUE(HasText(s.Screen(), 1, 1, "(1)Screen (2)Printer")) << answer;

    Session again(Shop(3));
    again.host.BeforeKey = [&] {
      // Scribble on the screen during the report: the menu must wipe it.
      if (again.host.KeysLeft() == 1) {
        again.run.Console.MoveCursor(12, 60);
        again.run.Console.WriteText("#");
      }
    };
    EXPECT_EQ(again.Drive(ChooseCategory, std::string(answer) + "\r1\rx").How, Stop::OutOfKeys);
    EXPECT_TRUE(HasText(again.Screen(), 1, 36, "MAIN MENU")) << answer;
    EXPECT_TRUE(HasText(again.Screen(), 12, 60, " ")) << answer;
    EXPECT_TRUE(HasEntry(again.Screen(), 3, 7, 10, Title(3))) << answer;
    EXPECT_TRUE(again.run.MainMenuActive);
    EXPECT_EQ(again.host.Bells, 0);
  }
}

TEST(ShowMainMenu, WithNoCategoriesEveryNumberIsRefused) {
  Session s(Shop(0));
  EXPECT_EQ(s.Drive(ShowMainMenu, "1\r0\rr\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.host.Bells, 2);
  EXPECT_EQ(s.run.SelectionLimit, 0);
  EXPECT_TRUE(RowIs(s.Screen(), 3, ""));
  EXPECT_EQ(s.Drive(ShowMainMenu, "q\r").How, Stop::Ended);
}

}  // namespace
}  // namespace quorven
