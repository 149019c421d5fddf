// The real program on a shop whose files hold escape sequences, control codes,
// tabs and bytes 128-255: the terminal shows each byte as its code page 437
// glyph, and nothing in the data clears the screen or moves the cursor.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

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

constexpr int kFore = 10;
constexpr int kAccent = 14;

// Each line as the file holds it, and its glyphs as the screen must show them.
struct Hostile {
  std::string Bytes;
  std::string Glyphs;
};

// Title: erase display, cursor home, bell, a tab, theta, the house, cent (CSI in
// 8-bit terminals).
const Hostile kTitle = {"\x1b[2J\x1b[H\x07Odd\tgoods\xe9\x7f\x9b",
                        "\u2190[2J\u2190[H\u2022Odd\u25CBgoods\u0398\u2302\u00A2"};
// Item names and their price texts.
const std::vector<Hostile> kNames = {
    {"\x1b[2JWipe", "\u2190[2JWipe"},
    {"Ring\x07\x08\x0e", "Ring\u2022\u25D8\u266B"},
    {"Osc\x1b]0;x\x07", "Osc\u2190]0;x\u2022"},
    {"\x80\x9b\xb0\xc4\xcd\xff", "\u00C7\u00A2\u2591\u2500\u2550\u00A0"},
};
const std::vector<Hostile> kPrices = {
    {"1\x1b[5;5H", "1\u2190[5;5H"},
    {"\t2", "\u25CB2"},
    {"3\x1b[?25l", "3\u2190[?25l"},
    {"4\x1b"
     "c",
     "4\u2190c"},
};

const std::string kRule = [] {
  std::string rule;
  for (int i = 0; i < 79; ++i) rule += "\u2500";
  return rule;
}();

size_t Glyphs(const std::string& utf8) {
  size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

std::string Blanks(size_t count) { return std::string(count, ' '); }

void WriteHostileShop(const TempFolder& shop) {
  shop.WriteFile("QUORVEN.CFG", DosLines({"COLOUR=10", "ACCENT=14", "x", "ODD.DAT"}));
  std::string file = kTitle.Bytes + "\r\n";
  for (size_t k = 0; k < kNames.size(); ++k) file += kNames[k].Bytes + "=" + kPrices[k].Bytes + "\r\n";
  shop.WriteFile("ODD.DAT", file);
}

// ForeColor, AccentColor, and the command bar's black on the dark half of ForeColor.
const Looks kLooks = {
    {'f', Look{.Fore = kFore}}, {'a', Look{.Fore = kAccent}}, {'b', Look{.Fore = 0, .Back = kFore - 8}}};

// An expected screen from its rows.
std::string Lines(std::initializer_list<std::string> rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// The rows listed as empty.
std::string EmptyRows(int from, int to) {
  std::string rows;
  for (int row = from; row <= to; ++row) rows += (row == from ? "" : "\n") + std::to_string(row) + "|";
  return rows;
}

std::string MainMenu() {
  return Lines({
      " 1| {f:Quorven.exe}                       {f:MAIN MENU}                     {f:Version:} {a:1.01}",
      " 2|{f:" + kRule + "}",
      " 3|         {f: 1 - }{a:" + kTitle.Glyphs + "}",
      EmptyRows(4, 21),
      "22|{f:" + kRule + "}",
      "23|                               {f:INPUT SELECTION:} \u2038",
      "24|",
      "25|{b: <Q>uit Program  <D>isplay/Print Purchases" + Blanks(37) + "}",
  });
}

// The category screen with the money as shown: every item on its row, nothing
// after its price (an escape sequence that ran would have moved it).
std::string CategoryScreen(const std::string& money) {
  std::string items;
  for (size_t k = 0; k < kNames.size(); ++k) {
    items += (k == 0 ? " " : "\n ") + std::to_string(k + 3) + "|    {f: " + std::to_string(k + 1) +
             " - }{a:" + kNames[k].Glyphs + Blanks(24 - Glyphs(kNames[k].Glyphs)) + "}{f:" + kPrices[k].Glyphs + "}";
  }
  return Lines({
      " 1| {f:MENU:} {a:" + kTitle.Glyphs + "}" + Blanks(32 - Glyphs(kTitle.Glyphs)) + "{f:MONEY:} {a:" + money + "}",
      " 2|{f:" + kRule + "}",
      items,
      EmptyRows(7, 21),
      "22|{f:" + kRule + "}",
      "23|                               {f:INPUT SELECTION:} \u2038",
      "24|",
      "25|{b: <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu     }",
  });
}

TEST(HostileCatalogueOnTerminal, GlyphsShownAndTheScreenLeftInPlace) {
  TempFolder shop;
  WriteHostileShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToMainMenu(t, "100"));

  // The main menu lists the title as glyphs, in its place.
  EXPECT_TRUE(ScreenMatches(GridOf(t), MainMenu(), kLooks));
  t.Type("1\r");

  ASSERT_TRUE(t.WaitForText(1, 2, "MENU:"));
  EXPECT_TRUE(ScreenMatches(GridOf(t), CategoryScreen("100.000"), kLooks));
  EXPECT_TRUE(t.CursorVisible());
  EXPECT_TRUE(t.AltScreen());
  EXPECT_EQ(t.Rows(), 25);
  EXPECT_EQ(t.Columns(), 80);

  // A purchase redraws the money line; the list is untouched.
  t.Type("4\r1\r");
  ASSERT_TRUE(t.WaitForText(1, 47, " 96.000"));
  EXPECT_TRUE(ScreenMatches(GridOf(t), CategoryScreen(" 96.000"), kLooks));

  t.Type("q\r");
  ASSERT_TRUE(t.WaitForExit());
  EXPECT_EQ(t.ExitStatus(), 0);
}

TEST(HostileCatalogueOnTerminal, MissingFileNamedByItsGlyphsOnTheShell) {
  TempFolder shop;
  shop.WriteFile("QUORVEN.CFG", DosLines({"COLOUR=10", "ACCENT=14", "x", "\x1b[2J\x1b[3;3HGONE\x07.DAT"}));
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(t.WaitForExit());
  EXPECT_EQ(t.ExitStatus(), 1);
  EXPECT_TRUE(ScreenMatches(GridOf(t), Lines({
                                           " 1|Cannot Find \u2190[2J\u2190[3;3HGONE\u2022.DAT!",
                                           " 2|quorven: QUORVEN.CFG line 4: Cannot Find ?[2J?[3;3HGONE?.DAT!",
                                           " 3|quorven: 'quorven --check' lists every problem",
                                           " 4|\u2038",
                                           EmptyRows(5, 25),
                                       })));
}

}  // namespace
}  // namespace quorven::e2e
