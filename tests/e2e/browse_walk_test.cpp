// A walk through a small shop with the real program: title, converter, main
// menu, a category and back, then quit; cells and colours checked at each screen.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/shop_fixture.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;

constexpr int kFore = 14;  // from the small shop's configuration
constexpr int kAccent = 11;

std::string Rule() {
  std::string rule;
  for (int i = 0; i < 79; ++i) rule += "\u2500";
  return rule;
}

// The text stands at (row, column) with that DOS text colour (and background) in every cell.
::testing::AssertionResult Shows(const TerminalSession& t, int row, int column, const std::string& text, int color,
                                 int background = 0) {
  return t.HasText(row, column, text, color, background);
}

TEST(BrowseWalk, TitleConverterMenuCategoryBackAndQuit) {
  TempFolder folder;
  WriteSmallShop(folder);
  SessionOptions options;
  options.Folder = folder.Path();
  TerminalSession t(options);

  ASSERT_TRUE(t.WaitForText(4, 38, "QUORVEN"));
  t.Type("x");

  ASSERT_TRUE(t.WaitForText(11, 25, "FINANCES:"));
  EXPECT_TRUE(Shows(t, 8, 25, "Please Enter Present Finances", kFore));
  EXPECT_TRUE(Shows(t, 9, 25, "Press 0 for AD&D Converter", kFore));
  EXPECT_TRUE(Shows(t, 11, 25, "FINANCES:", kFore));
  t.Type("0\r");

  ASSERT_TRUE(t.WaitForText(15, 25, "Enter Amount of Platinum Pieces:"));
  EXPECT_TRUE(Shows(t, 11, 35, "0", kAccent));
  EXPECT_TRUE(Shows(t, 12, 1, Rule(), kFore));
  EXPECT_TRUE(Shows(t, 13, 25, "AD&D Gold Piece Converter", kFore));
  t.Type("1\r");
  ASSERT_TRUE(t.WaitForText(15, 25, "Enter Amount of Gold Pieces:            "));
  t.Type("2\r3\r");
  ASSERT_TRUE(t.WaitForText(15, 25, "Enter Amount of Silver Pieces:"));
  t.Type("-3\r");
  ASSERT_TRUE(t.WaitFor([&] { return t.Bells() >= 1; }));
  t.Type("4\r");
  ASSERT_TRUE(t.WaitForText(15, 25, "Enter Amount of Copper Pieces:"));
  EXPECT_TRUE(Shows(t, 11, 35, "            ", kAccent)) << "the 0 is wiped by the refusal";
  t.Type("5\r");

  ASSERT_TRUE(t.WaitForTexts({{1, 36, "MAIN MENU"},
                              {22, 1, Rule()},
                              {5, 15, "Armour"},
                              {23, 32, "INPUT SELECTION:"},
                              {25, 1, " <Q>uit Program  <D>isplay/Print Purchases"}}));
  EXPECT_TRUE(Shows(t, 1, 2, "Quorven.exe", kFore));
  EXPECT_TRUE(Shows(t, 1, 36, "MAIN MENU", kFore));
  EXPECT_TRUE(Shows(t, 1, 66, "Version:", kFore));
  EXPECT_TRUE(Shows(t, 1, 75, "1.01", kAccent));
  EXPECT_TRUE(Shows(t, 2, 1, Rule(), kFore));
  EXPECT_TRUE(Shows(t, 22, 1, Rule(), kFore));
  EXPECT_TRUE(Shows(t, 3, 10, " 1 - ", kFore));
  EXPECT_TRUE(Shows(t, 3, 15, "Weapons", kAccent));
  EXPECT_TRUE(Shows(t, 5, 10, " 2 - ", kFore));
  EXPECT_TRUE(Shows(t, 5, 15, "Armour", kAccent));
  EXPECT_TRUE(Shows(t, 23, 32, "INPUT SELECTION:", kFore));
  EXPECT_TRUE(Shows(t, 25, 1, " <Q>uit Program  <D>isplay/Print Purchases" + std::string(37, ' '), 0, kFore - 8));
  t.Type("1\r");

  ASSERT_TRUE(t.WaitForTexts({{1, 2, "MENU:"},
                              {1, 47, "8.725"},
                              {4, 34, "15"},
                              {22, 1, Rule()},
                              {23, 32, "INPUT SELECTION:"},
                              {25, 54, "<ENTER> Previous Menu"}}));
  EXPECT_TRUE(Shows(t, 1, 2, "MENU:", kFore));
  EXPECT_TRUE(Shows(t, 1, 8, "Weapons", kAccent));
  EXPECT_TRUE(Shows(t, 1, 40, "MONEY:", kFore));
  EXPECT_TRUE(Shows(t, 1, 47, "8.725", kAccent));  // 1 platinum, 2 gold, 3 electrum, 4 silver, 5 copper
  EXPECT_TRUE(Shows(t, 2, 1, Rule(), kFore));
  EXPECT_TRUE(Shows(t, 3, 5, " 1 - ", kFore));
  EXPECT_TRUE(Shows(t, 3, 10, "Dagger                  ", kAccent));
  EXPECT_TRUE(Shows(t, 3, 34, "2", kFore));
  EXPECT_TRUE(Shows(t, 4, 5, " 2 - ", kFore));
  EXPECT_TRUE(Shows(t, 4, 10, "Long Sword              ", kAccent));
  EXPECT_TRUE(Shows(t, 4, 34, "15", kFore));
  EXPECT_TRUE(Shows(t, 22, 1, Rule(), kFore));
  EXPECT_TRUE(
      Shows(t, 25, 1, " <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu     ", 0, kFore - 8));
  t.Type("\r");

  // Drawn afresh: nothing is left of the category screen.
  ASSERT_TRUE(t.WaitForTexts({{1, 36, "MAIN MENU"},
                              {1, 45, std::string(21, ' ')},
                              {4, 1, std::string(80, ' ')},
                              {25, 17, " <D>isplay/Print Purchases     "}}));
  EXPECT_TRUE(Shows(t, 3, 15, "Weapons", kAccent));
  EXPECT_TRUE(Shows(t, 23, 32, "INPUT SELECTION:", kFore));
  t.Type("Q\r");

  ASSERT_TRUE(t.WaitForExit());
  EXPECT_EQ(t.ExitStatus(), 0);
  EXPECT_EQ(t.Bells(), 1);
}

}  // namespace
}  // namespace quorven::e2e
