// How console cells look on terminals of each colour capability, and the last
// screen as it is printed for the shell.
#include "terminal/cell_look.h"

#include <gtest/gtest.h>

#include <set>

namespace quorven {
namespace {

Cell MakeCell(unsigned char c, int text, int background) {
  return Cell{c, static_cast<unsigned char>(text), static_cast<unsigned char>(background)};
}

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

  CellLook blinking = LookOf(MakeCell('B', 16 + 14, 0), ColorMode::Colors16);
  EXPECT_TRUE(blinking.Blink);
  EXPECT_EQ(blinking.Foreground, 11);  // yellow
}

TEST(LookOf, EightColorsShowBrightAsBold) {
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
  EXPECT_FALSE(LookOf(MakeCell('A', 8, 0), ColorMode::Monochrome).Bold);
  // Text in its background colour is invisible on the console, so it is not shown.
  EXPECT_EQ(LookOf(MakeCell('A', 0, 0), ColorMode::Monochrome).Glyph, U' ');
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
    EXPECT_EQ(static_cast<int>(pairs.size()), colors * 8);
    EXPECT_EQ(PairOf(0, 0, mode), 0);  // pair 0 is black on black
  }
}

// A terminal whose codes read as words, so that what was sent is plain to see.
TerminalCodes WordCodes() {
  TerminalCodes codes;
  codes.Clear = "<clear>";
  codes.Normal = "<0>";
  codes.Bold = "<bold>";
  codes.Blink = "<blink>";
  codes.Reverse = "<rev>";
  for (int color = 0; color < 16; ++color) codes.Foreground[color] = "<f" + std::to_string(color) + ">";
  for (int color = 0; color < 8; ++color) codes.Background[color] = "<b" + std::to_string(color) + ">";
  codes.MoveTo = [](int row, int column) { return "<" + std::to_string(row) + "," + std::to_string(column) + ">"; };
  return codes;
}

TEST(LookCodes, TheTerminalsCodesForColorsAndAttributes) {
  const TerminalCodes words = WordCodes();
  struct Case {
    Cell Shown;
    ColorMode Mode;
    std::string Codes;
  } cases[] = {
      {MakeCell('A', 12, 1), ColorMode::Colors16, "<0><f9><b4>"},
      {MakeCell('A', 16 + 2, 0), ColorMode::Colors16, "<0><f2><b0><blink>"},
      {MakeCell('A', 12, 1), ColorMode::Colors8, "<0><f1><b4><bold>"},
      // Without colour no colour code is sent, even where the terminal has them.
      {MakeCell('A', 0, 7), ColorMode::Monochrome, "<0><rev>"},
      {MakeCell('A', 15, 0), ColorMode::Monochrome, "<0><bold>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LookCodes(LookOf(c.Shown, c.Mode), c.Mode, words), c.Codes)
        << int(c.Shown.TextColor) << " on " << int(c.Shown.Background);

  // What the terminal lacks is left out.
  TerminalCodes plain;
  plain.Normal = "<0>";
  EXPECT_EQ(LookCodes(LookOf(MakeCell('A', 16 + 12, 1), ColorMode::Colors8), ColorMode::Colors8, plain), "<0>");
}

TEST(LastScreenText, RowsInPlaceCursorWhereTheConsoleHasIt) {
  Console screen;
  screen.ClearScreen();
  screen.WriteText("Hi\x1b");
  screen.WriteLineEnd();
  std::string text = LastScreenText(screen, ColorMode::Colors16, 30, 100, true, WordCodes());
  // The screen is cleared first, every row placed by position, no raw control code from the text.
  EXPECT_EQ(text.rfind("<0><clear><1,1><0><f7><b0>Hi\u2190   ", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.find("<25,1>"), std::string::npos);
  EXPECT_EQ(text.find("<26,1>"), std::string::npos);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 8), "<0><2,1>");
}

TEST(LastScreenText, TheNextRowByALineFeedUnlessTheRowBeforeReachedTheMargin) {
  Console screen;
  screen.ClearScreen();
  screen.WriteText("Hi");
  TerminalCodes codes = WordCodes();
  codes.NextLine = "<nl>";
  auto count = [](const std::string& text, const std::string& what) {
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
    return found;
  };
  // Wider than the console: no row reaches the margin.
  const std::string wide = LastScreenText(screen, ColorMode::Colors16, 25, 100, true, codes);
  EXPECT_EQ(count(wide, "<nl>"), 24u);
  EXPECT_EQ(wide.find("<2,1>"), std::string::npos);
  // As wide: every row of 80 blanks is written to the margin, and the next placed.
  const std::string even = LastScreenText(screen, ColorMode::Colors16, 25, 80, true, codes);
  EXPECT_EQ(count(even, "<nl>"), 0u);
  EXPECT_NE(even.find("<25,1>"), std::string::npos);
  // Closing blanks erased leave the cursor short of the margin.
  codes.EraseCharacters = [](int cells) { return "<ech" + std::to_string(cells) + ">"; };
  const std::string erased = LastScreenText(screen, ColorMode::Colors16, 25, 80, true, codes);
  EXPECT_EQ(count(erased, "<nl>"), 24u);
  EXPECT_EQ(erased.rfind("<0><clear><1,1><0><f7><b0>Hi<ech78><nl><ech80><nl>", 0), 0u) << erased.substr(0, 60);
}

TEST(LastScreenText, ClippedToASmallerTerminal) {
  Console screen;
  screen.ClearScreen();
  screen.MoveCursor(25, 80);
  std::string text = LastScreenText(screen, ColorMode::Monochrome, 24, 60, true, WordCodes());
  EXPECT_EQ(text.find("<25,1>"), std::string::npos);
  EXPECT_NE(text.find("<24,1>"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 7), "<24,60>");
  // 24 rows of 60 blanks and nothing more.
  size_t blanks = 0;
  for (char c : text) blanks += c == ' ';
  EXPECT_EQ(blanks, 24u * 60u);
}

// Without cursor addressing or any other code: lines of text, as on paper, down
// to the cursor's row or the last row that shows anything.
TEST(LastScreenText, PlainLinesOnATerminalWithoutCodes) {
  const TerminalCodes none;
  const std::string box = "  boxed \u250C\u2500";
  struct Case {
    const char* Name;
    int CursorRow;
    std::string Text;
  } cases[] = {
      {"cursor below the text", 6, "Cannot Find X!\r\n\r\n" + box + "\r\n\r\n\r\n"},
      {"cursor above the last text", 2, "Cannot Find X!\r\n\r\n" + box + "\r\n"},
  };
  for (const Case& c : cases) {
    Console screen;
    screen.SetColors(14, 0);
    screen.ClearScreen();
    screen.WriteText("Cannot Find X!");
    screen.MoveCursor(3, 3);
    screen.WriteText("boxed \xDA\xC4");
    screen.SetColors(0, 7);
    screen.MoveCursor(25, 1);
    screen.WriteText("   ");  // black on grey blanks: nothing without reverse video
    screen.MoveCursor(c.CursorRow, 1);
    EXPECT_EQ(LastScreenText(screen, ColorMode::Monochrome, 25, 80, true, none), c.Text) << c.Name;
  }
  // With reverse video the grey blanks of row 25 show, so the lines go down to it.
  TerminalCodes reverse;
  reverse.Reverse = "<rev>";
  Console bar;
  bar.SetColors(0, 7);
  bar.MoveCursor(2, 1);
  bar.WriteText("  ");
  bar.MoveCursor(1, 1);
  EXPECT_EQ(LastScreenText(bar, ColorMode::Monochrome, 25, 80, true, reverse), "\r\n<rev>  \r\n");
}

TEST(NarrowGlyph, LastScreenForTheShellIsPlainAscii) {
  Console screen;
  screen.MoveCursor(3, 1);
  screen.WriteText("\xDA\xC4\xBF \xCD\xB5 Caf\x82 \x1B\x07");
  const TerminalCodes none;
  std::string text = LastScreenText(screen, ColorMode::Colors16, 25, 80, false, none);
  for (unsigned char c : text) EXPECT_LT(c, 0x80) << int(c);
  EXPECT_NE(text.find("+-+ =+ Cafe <*"), std::string::npos);
  EXPECT_NE(LastScreenText(screen, ColorMode::Colors16, 25, 80, true, none).find("\u250C\u2500\u2510"),
            std::string::npos);
}

}  // namespace
}  // namespace quorven
