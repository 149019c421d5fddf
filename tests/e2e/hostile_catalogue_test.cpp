// The real program on a shop whose files hold escape sequences, control codes,
// tabs and bytes 128-255: the terminal shows each byte as its code page 437
// glyph, and nothing in the data clears the screen or moves the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/shop_fixture.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;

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

std::string Rule() {
  std::string rule;
  for (int i = 0; i < 79; ++i) rule += "\u2500";
  return rule;
}

size_t Glyphs(const std::string& utf8) {
  size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

void WriteHostileShop(const TempFolder& shop) {
  shop.WriteFile("QUORVEN.CFG", DosLines({"COLOUR=10", "ACCENT=14", "x", "ODD.DAT"}));
  std::string file = kTitle.Bytes + "\r\n";
  for (size_t k = 0; k < kNames.size(); ++k) file += kNames[k].Bytes + "=" + kPrices[k].Bytes + "\r\n";
  shop.WriteFile("ODD.DAT", file);
}

const std::string kMainBar = " <Q>uit Program  <D>isplay/Print Purchases" + std::string(38, ' ');
const std::string kCategoryBar =
    " <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu" + std::string(6, ' ');

// Once the program waits for a key, the screen's bar stands on row 25 and the
// cursor at the selection prompt.
::testing::AssertionResult AtPrompt(TerminalSession& t, const std::string& bar) {
  if (::testing::AssertionResult waited = t.WaitForKeyWait(); !waited) return waited;
  if (::testing::AssertionResult shown = t.RowIs(25, bar); !shown) return shown;
  if (t.CursorRow() == 23 && t.CursorColumn() == 49) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the cursor is not at the prompt\n" << t.ScreenDump();
}

// The text stands there, every cell in the DOS colour given on black.
::testing::AssertionResult Shows(const TerminalSession& t, int row, int column, const std::string& text, int color) {
  return t.HasText(row, column, text, color, 0);
}

TEST(HostileCatalogueOnTerminal, GlyphsShownAndTheScreenLeftInPlace) {
  TempFolder shop;
  WriteHostileShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(t.WaitForText(4, 38, "QUORVEN"));
  t.Type("x");
  ASSERT_TRUE(t.WaitForText(11, 25, "FINANCES:"));
  t.Type("100\r");

  // The main menu lists the title as glyphs, in its place.
  ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
  ASSERT_TRUE(t.WaitForText(3, 15, kTitle.Glyphs));
  ASSERT_TRUE(AtPrompt(t, kMainBar));
  EXPECT_TRUE(Shows(t, 3, 15, kTitle.Glyphs, kAccent));
  EXPECT_TRUE(Shows(t, 2, 1, Rule(), kFore));
  EXPECT_TRUE(Shows(t, 22, 1, Rule(), kFore));
  t.Type("1\r");

  ASSERT_TRUE(t.WaitForText(1, 2, "MENU:"));
  ASSERT_TRUE(AtPrompt(t, kCategoryBar));
  EXPECT_TRUE(Shows(t, 1, 2, "MENU:", kFore));
  EXPECT_TRUE(Shows(t, 1, 8, kTitle.Glyphs, kAccent));
  EXPECT_TRUE(Shows(t, 1, 40, "MONEY:", kFore));
  EXPECT_TRUE(Shows(t, 2, 1, Rule(), kFore));
  EXPECT_TRUE(Shows(t, 22, 1, Rule(), kFore));
  for (size_t k = 0; k < kNames.size(); ++k) {
    SCOPED_TRACE(k + 1);
    int row = static_cast<int>(k) + 3;
    std::string field = kNames[k].Glyphs + std::string(24 - Glyphs(kNames[k].Glyphs), ' ');
    EXPECT_TRUE(Shows(t, row, 5, " " + std::to_string(k + 1) + " - ", kFore));
    EXPECT_TRUE(Shows(t, row, 10, field, kAccent));
    EXPECT_TRUE(Shows(t, row, 34, kPrices[k].Glyphs, kFore));
    // Nothing after the price: an escape sequence that ran would have moved it.
    int after = 34 + static_cast<int>(Glyphs(kPrices[k].Glyphs));
    EXPECT_EQ(t.TextAt(row, after, static_cast<size_t>(81 - after)), std::string(static_cast<size_t>(81 - after), ' '));
  }
  for (int row = 7; row <= 21; ++row) EXPECT_TRUE(t.RowIs(row, ""));
  EXPECT_EQ(t.RowText(25), kCategoryBar);
  for (int column = 1; column <= 79; ++column) {
    EXPECT_EQ(t.Cell(25, column).DosForeground(), 0) << column;
    EXPECT_EQ(t.Cell(25, column).DosBackground(), kFore - 8) << column;
  }
  EXPECT_TRUE(Shows(t, 23, 32, "INPUT SELECTION:", kFore));
  EXPECT_EQ(t.CursorRow(), 23);
  EXPECT_EQ(t.CursorColumn(), 49);
  EXPECT_TRUE(t.CursorVisible());
  EXPECT_TRUE(t.AltScreen());
  EXPECT_EQ(t.Rows(), 25);
  EXPECT_EQ(t.Columns(), 80);

  // A purchase redraws the money line; the list is untouched.
  t.Type("4\r1\r");
  ASSERT_TRUE(t.WaitForText(1, 47, " 96.000"));
  EXPECT_TRUE(Shows(t, 6, 10, kNames[3].Glyphs, kAccent));
  EXPECT_TRUE(Shows(t, 3, 34, kPrices[0].Glyphs, kFore));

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
  const std::string message = "Cannot Find \u2190[2J\u2190[3;3HGONE\u2022.DAT!";
  EXPECT_TRUE(t.HasText(1, 1, message));
  for (int row = 2; row <= 25; ++row) EXPECT_TRUE(t.RowIs(row, ""));
  EXPECT_EQ(t.CursorRow(), 2);
  EXPECT_EQ(t.CursorColumn(), 1);
}

}  // namespace
}  // namespace quorven::e2e
