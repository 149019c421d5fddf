// How console cells look on terminals of each colour capability, and the last
// screen as it is printed for the shell.
#include "platform/cell_look.h"

#include <gtest/gtest.h>

#include <set>

namespace quorven {
namespace {

// Takes int colours so that the tests can write DOS numbers and sums such as 16 + 14. Braces
// refuse to narrow an int variable to unsigned char, hence the casts, which would silently wrap a
// value outside 0 to 255.
Cell MakeCell(unsigned char c, int text, int background) {
  return Cell{c, static_cast<unsigned char>(text), static_cast<unsigned char>(background)};
}

// The two orders swap the bits for blue and red and keep green and brightness: DOS 3 (binary 0011)
// becomes 6 (0110), and 12 (1100) becomes 9 (1001).
TEST(TerminalColor, DosOrderToTerminalOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(TerminalColor(dos), expected[dos]) << dos;
}

TEST(LookOf, SixteenColors) {
  CellLook look = LookOf(MakeCell('A', 12, 1), ColorMode::Colors16);
  EXPECT_EQ(look.Glyph, U'A');
  EXPECT_EQ(look.Foreground, 9);  // light red
  EXPECT_EQ(look.Background, 4);  // blue
  EXPECT_FALSE(look.Bold);
  EXPECT_FALSE(look.Blink);
  EXPECT_FALSE(look.Reverse);

  // Adding 16 to the text colour asks for blinking and is no part of the colour itself: 30 splits
  // into the blink flag and DOS 14, which is 11 in terminal order.
  CellLook blinking = LookOf(MakeCell('B', 16 + 14, 0), ColorMode::Colors16);
  EXPECT_TRUE(blinking.Blink);
  EXPECT_EQ(blinking.Foreground, 11);  // yellow
}

TEST(LookOf, EightColorsShowBrightAsBold) {
  // With eight colours the brightness bit moves into Bold: 11 is 8 + 3, and 3 maps to 6. The dark
  // 3 below gives the same foreground 6, so Bold alone keeps the two apart.
  CellLook bright = LookOf(MakeCell('A', 11, 0), ColorMode::Colors8);
  EXPECT_EQ(bright.Foreground, 6);
  EXPECT_TRUE(bright.Bold);
  CellLook dark = LookOf(MakeCell('A', 3, 4), ColorMode::Colors8);
  EXPECT_EQ(dark.Foreground, 6);
  EXPECT_EQ(dark.Background, 1);
  EXPECT_FALSE(dark.Bold);
}

TEST(LookOf, MonochromeShowsBackgroundsReversed) {
  EXPECT_TRUE(LookOf(MakeCell('A', 0, 7), ColorMode::Monochrome).Reverse);
  EXPECT_FALSE(LookOf(MakeCell('A', 7, 0), ColorMode::Monochrome).Reverse);
  EXPECT_TRUE(LookOf(MakeCell('A', 15, 0), ColorMode::Monochrome).Bold);
  // Colour 8 has the brightness bit too, yet it must not come out bold as 15 does.
  EXPECT_FALSE(LookOf(MakeCell('A', 8, 0), ColorMode::Monochrome).Bold);
  // Text in its background colour is invisible on the console, so it is not shown.
  EXPECT_EQ(LookOf(MakeCell('A', 0, 0), ColorMode::Monochrome).Glyph, U' ');
  // 14 is 6 with the brightness bit set, so the test for invisible text has to compare whole
  // colours; comparing the low three bits alone would blank this cell.
  EXPECT_EQ(LookOf(MakeCell('A', 14, 6), ColorMode::Monochrome).Glyph, U'A');
}

TEST(LookOf, ControlCodesShowAsTheirPictures) {
  EXPECT_EQ(LookOf(MakeCell(0x1B, 7, 0), ColorMode::Colors16).Glyph, U'\u2190');
  EXPECT_EQ(LookOf(MakeCell(0x07, 7, 0), ColorMode::Colors16).Glyph, U'\u2022');
  EXPECT_EQ(LookOf(MakeCell(0x7F, 7, 0), ColorMode::Colors16).Glyph, U'\u2302');
  EXPECT_EQ(LookOf(MakeCell(0xCD, 7, 0), ColorMode::Colors16).Glyph, U'\u2550');
}

TEST(PairOf, EveryCombinationHasItsOwnPairWithinTheCount) {
  for (ColorMode mode : {ColorMode::Colors16, ColorMode::Colors8}) {
    const int colors = mode == ColorMode::Colors16 ? 16 : 8;
    std::set<int> pairs;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < colors; ++fg) {
        int pair = PairOf(fg, bg, mode);
        EXPECT_GE(pair, 0);
        EXPECT_LT(pair, PairCount(mode));
        pairs.insert(pair);
      }
    }
    // The set drops duplicates, so a size equal to the number of combinations (128 with 16
    // colours, 64 with 8) proves that no two of them share a pair.
    EXPECT_EQ(static_cast<int>(pairs.size()), colors * 8);
    EXPECT_EQ(PairOf(0, 0, mode), 0);  // pair 0 is black on black
  }
}

TEST(SgrOf, ColorsAndAttributes) {
  // Each sequence starts with 0, which resets what the previous cell left on. Terminal colour 9 is
  // written as 91 (90 plus 9 - 8) and background 4 as 44.
  EXPECT_EQ(SgrOf(LookOf(MakeCell('A', 12, 1), ColorMode::Colors16), ColorMode::Colors16), "\x1b[0;91;44m");
  EXPECT_EQ(SgrOf(LookOf(MakeCell('A', 16 + 2, 0), ColorMode::Colors16), ColorMode::Colors16), "\x1b[0;32;40;5m");
  EXPECT_EQ(SgrOf(LookOf(MakeCell('A', 12, 1), ColorMode::Colors8), ColorMode::Colors8), "\x1b[0;31;44;1m");
  // Monochrome sends no colour numbers at all, only the attribute.
  EXPECT_EQ(SgrOf(LookOf(MakeCell('A', 0, 7), ColorMode::Monochrome), ColorMode::Monochrome), "\x1b[0;7m");
}

TEST(LastScreenText, RowsInPlaceCursorWhereTheConsoleHasIt) {
  Console screen;
  screen.ClearScreen();
  screen.WriteText("Hi\x1b");
  screen.WriteLineEnd();
  // The terminal is larger than the console's 25 rows, so nothing is cut off, and row 26 must stay
  // unaddressed although the terminal has it.
  std::string text = LastScreenText(screen, ColorMode::Colors16, 30, 100);
  // The screen is cleared first, every row placed by position, no raw control code from the text.
  EXPECT_EQ(text.rfind("\x1b[0m\x1b[1;1H\x1b[J", 0), 0u);
  EXPECT_NE(text.find("\x1b[1;1H\x1b[0;37;40mHi\u2190"), std::string::npos);
  EXPECT_NE(text.find("\x1b[25;1H"), std::string::npos);
  EXPECT_EQ(text.find("\x1b[26;1H"), std::string::npos);
  // The last ten characters are the reset and the cursor's position; the line end has moved the
  // cursor to row 2, column 1.
  EXPECT_EQ(text.substr(text.size() - 10), "\x1b[0m\x1b[2;1H");
}

TEST(LastScreenText, ClippedToASmallerTerminal) {
  Console screen;
  screen.ClearScreen();
  screen.MoveCursor(25, 80);
  std::string text = LastScreenText(screen, ColorMode::Monochrome, 24, 60);
  EXPECT_EQ(text.find("\x1b[25;1H"), std::string::npos);
  EXPECT_NE(text.find("\x1b[24;1H"), std::string::npos);
  // The cursor at 25, 80 lies outside a terminal of 24 by 60, so it is held at the last row and
  // column.
  EXPECT_EQ(text.substr(text.size() - 8), "\x1b[24;60H");
  // 24 rows of 60 blanks and nothing more.
  size_t blanks = 0;
  // The escape sequences contain no spaces, so counting spaces counts the cells drawn; one column
  // too many would add 24.
  for (char c : text) blanks += c == ' ';
  EXPECT_EQ(blanks, 24u * 60u);
}

}  // namespace
}  // namespace quorven
