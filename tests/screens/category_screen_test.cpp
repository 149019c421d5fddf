// The category item screen: header, money line, item list layouts and answers.
#include "screens/category_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/run_program.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::HasText;
using testing::NumberedItems;
using testing::RowIs;
using testing::Session;
using testing::ShopSpec;
using testing::Stop;

constexpr int kFore = 9;
constexpr int kAccent = 20;  // blinking red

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
  explicit OnCategory(const ShopSpec& shop) : Session(shop) {
    run.CurrentCategory = 2;
    run.Funds = 100;
  }
};

std::string Name(int k) { return "Item " + std::to_string(k); }

// Item k: number and hyphen in ForeColor, the 24-character name field in
// AccentColor, the price text in ForeColor.
::testing::AssertionResult HasItem(const Console& screen, int k, int row, int column, const std::string& name,
                                   const std::string& price) {
  std::string number = " " + std::to_string(k) + " - ";
  int at = column;
  ::testing::AssertionResult result = HasText(screen, row, at, number, kFore, 0);
  if (!result) return result;
  at += static_cast<int>(number.size());
  std::string field = name.substr(0, 24);
  field.resize(24, ' ');
  result = HasText(screen, row, at, field, kAccent, 0);
  if (!result) return result;
  return HasText(screen, row, at + 24, price, kFore, 0);
}

TEST(ShowCategoryScreen, HeaderMoneyRulesAndBar) {
  OnCategory s(Shop(NumberedItems(3)));
  s.run.Funds = 1234.5f;
  EXPECT_EQ(s.Drive(ShowCategoryScreen, "").How, Stop::OutOfKeys);
  const Console& screen = s.Screen();
  EXPECT_TRUE(HasText(screen, 1, 2, "MENU:", kFore, 0));
  EXPECT_TRUE(HasText(screen, 1, 8, "Weapons", kAccent, 0));
  EXPECT_TRUE(HasText(screen, 1, 40, "MONEY:", kFore, 0));
  EXPECT_TRUE(HasText(screen, 1, 47, "1234.500     ", kAccent, 0));
  EXPECT_TRUE(HasText(screen, 2, 1, std::string(79, '\xC4'), kFore, 0));
  EXPECT_TRUE(HasText(screen, 22, 1, std::string(79, '\xC4'), kFore, 0));
  EXPECT_TRUE(HasText(screen, 25, 1, " <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu     ",
                      0, kFore - 8));
  EXPECT_TRUE(HasText(screen, 23, 32, "INPUT SELECTION:", kFore, 0));
  EXPECT_EQ(s.run.SelectionLimit, 3);
}

TEST(ShowCategoryScreen, ItemsInTwoColumnsWithAlignedHyphens) {
  for (int count : {9, 10, 19, 20, 38}) {
    OnCategory s(Shop(NumberedItems(count)));
    s.Drive(ShowCategoryScreen, "");
    const Console& screen = s.Screen();
    for (int k = 1; k <= count; ++k) {
      int row = k <= 19 ? k + 2 : k - 17;
      int column = k <= 9 ? 5 : k <= 19 ? 4 : 40;
      EXPECT_TRUE(HasItem(screen, k, row, column, Name(k), std::to_string(k))) << count << ": " << k;
    }
    if (count < 19) {
      EXPECT_TRUE(RowIs(screen, count + 3, "")) << count;
    }
    EXPECT_EQ(s.run.SelectionLimit, count);
    EXPECT_EQ(s.run.ScreenItemNames[count], Name(count));
    EXPECT_EQ(s.run.ScreenItemPrices[count], std::to_string(count));
  }
}

TEST(ShowCategoryScreen, MoreThanThirtyEightItemsTakeThreeColumns) {
  for (int count : {39, 50}) {
    std::vector<std::string> items = NumberedItems(count);
    items[0] = "Two-handed sword=15 gp^heavy";  // name and price cut to their fields
    OnCategory s(Shop(items));
    s.Drive(ShowCategoryScreen, "");
    const Console& screen = s.Screen();
    EXPECT_TRUE(HasText(screen, 3, 2, " 1 - ", kFore, 0));
    EXPECT_TRUE(HasText(screen, 3, 7, "Two-handed ", kAccent, 0));
    EXPECT_TRUE(HasText(screen, 3, 19, "15 gp   ", kFore, 0));
    for (int k = 2; k <= count; ++k) {
      int column = k <= 9 ? 2 : k <= 19 ? 1 : k <= 38 ? 27 : 53;
      int row = 3 + (k - 1) % 19;
      std::string number = " " + std::to_string(k) + " - ";
      std::string name = Name(k) + std::string(12 - Name(k).size(), ' ');
      std::string price = std::to_string(k) + std::string(8 - std::to_string(k).size(), ' ');
      EXPECT_TRUE(HasText(screen, row, column, number + name + price)) << k;
      EXPECT_TRUE(HasText(screen, row, column + static_cast<int>(number.size()), name, kAccent, 0)) << k;
    }
    for (int row = 3; row <= 21; ++row) EXPECT_TRUE(HasText(screen, row, 79, "  ")) << row;
    EXPECT_EQ(s.run.SelectionLimit, count);
  }
}

TEST(ShowCategoryScreen, TheListEndsAtTheFirstEmptyLine) {
  OnCategory s(Shop({"Axe=5", "Bow=30", "", "Club=1"}));
  EXPECT_EQ(s.Drive(ShowCategoryScreen, "3\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.run.SelectionLimit, 2);
  EXPECT_EQ(s.host.Bells, 1);
  EXPECT_TRUE(RowIs(s.Screen(), 5, ""));

  OnCategory none(Shop({"", "Club=1"}));
  EXPECT_EQ(none.Drive(ShowCategoryScreen, "1\r\r").How, Stop::Returned);
  EXPECT_EQ(none.host.Bells, 1);
  EXPECT_EQ(none.run.SelectionLimit, 0);
  for (int row = 3; row <= 21; ++row) EXPECT_TRUE(RowIs(none.Screen(), row, "")) << row;
}

TEST(ShowCategoryScreen, NamesInAFieldOfTwentyFourAndPricesWhole) {
  OnCategory s(
      Shop({std::string(25, 'n') + "=3", "=7", "Lamp oil=.5", std::string(10, 'w') + "=" + std::string(48, '9')}));
  s.Drive(ShowCategoryScreen, "");
  const Console& screen = s.Screen();
  EXPECT_TRUE(HasItem(screen, 1, 3, 5, std::string(24, 'n'), "3"));
  EXPECT_TRUE(HasItem(screen, 2, 4, 5, "", "7"));
  EXPECT_TRUE(HasItem(screen, 3, 5, 5, "Lamp oil", "0.5"));
  // A price that does not fit in the rest of its row starts the next one.
  EXPECT_TRUE(HasText(screen, 6, 10, std::string(10, 'w') + std::string(14, ' ') + std::string(47, ' ')));
  EXPECT_TRUE(HasText(screen, 7, 1, std::string(48, '9'), kFore, 0));
}

TEST(ShowCategoryScreen, ALongTitleRunsOverMoneyAndTheAmountCoversItsEnd) {
  OnCategory s(Shop(NumberedItems(1), std::string(45, 'T')));
  s.run.Funds = 5;
  s.Drive(ShowCategoryScreen, "");
  EXPECT_TRUE(HasText(s.Screen(), 1, 8, std::string(39, 'T'), kAccent, 0));
  EXPECT_TRUE(HasText(s.Screen(), 1, 47, "5.000     ", kAccent, 0));
}

TEST(ShowCategoryScreen, EnterGoesBackAndANumberBuysWithoutRedrawing) {
  OnCategory leave(Shop(NumberedItems(3)));
  EXPECT_EQ(leave.Drive(ShowCategoryScreen, "\r").How, Stop::Returned);

  OnCategory s(Shop(NumberedItems(3)));
  s.host.BeforeKey = [&] {
    // A mark made while the purchase dialog asks: a redraw would wipe it.
    if (s.host.KeysLeft() == 2) {
      int row = s.Screen().CursorRow(), column = s.Screen().CursorColumn();
      s.run.Console.MoveCursor(24, 1);
      s.run.Console.WriteText("#");
      s.run.Console.MoveCursor(row, column);
    }
  };
  EXPECT_EQ(s.Drive(ShowCategoryScreen, "2.6\r0\r").How, Stop::OutOfKeys);
  EXPECT_TRUE(HasText(s.Screen(), 24, 1, "#"));
  EXPECT_TRUE(HasText(s.Screen(), 23, 32, "INPUT SELECTION:", kFore, 0));
  EXPECT_EQ(s.Screen().CursorColumn(), 49);
  EXPECT_EQ(s.run.SelectionValue, 3);  // item 3 was the one asked about

  OnCategory bought(Shop(NumberedItems(3)));
  EXPECT_EQ(bought.Drive(ShowCategoryScreen, "3\r2\r").How, Stop::OutOfKeys);
  EXPECT_EQ(bought.run.Funds, 94);
  EXPECT_TRUE(HasText(bought.Screen(), 1, 47, " 94.000     ", kAccent, 0));
}

// The screen hands "D" back; the screen flow lists the purchases and draws the category again.
TEST(BrowseCategory, DisplayShowsThePurchasesThenTheScreenAfresh) {
  OnCategory s(Shop(NumberedItems(3)));
  s.host.BeforeKey = [&] {
    if (s.host.KeysLeft() == 1) {  // the report's key wait
      EXPECT_TRUE(HasText(s.Screen(), 1, 33, "ITEMS PURCHASED"));
      s.run.Console.MoveCursor(12, 60);
      s.run.Console.WriteText("#");
    }
  };
  EXPECT_EQ(s.Drive(BrowseCategory, "d\rx").How, Stop::OutOfKeys);
  EXPECT_TRUE(HasText(s.Screen(), 12, 60, " "));
  EXPECT_TRUE(HasItem(s.Screen(), 3, 5, 5, Name(3), "3"));
  EXPECT_FALSE(s.run.DisplayRequested);
  EXPECT_EQ(s.host.Bells, 0);
}

}  // namespace
}  // namespace quorven
