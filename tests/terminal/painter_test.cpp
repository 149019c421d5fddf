// The painter's bytes on terminals described by hand: what a change costs,
// how the cursor goes, what an unknown screen starts with, and the cell that
// would scroll a terminal that wraps at once.
#include "terminal/painter.h"

#include <gtest/gtest.h>

#include <string>

namespace quorven {
namespace {

// xterm-256color's strings, as its description holds them.
TerminalCapabilities XtermLike() {
  TerminalCapabilities c;
  c.Mode = ColorMode::Colors16;
  c.BackColorErase = true;
  c.AutoMargins = true;
  c.EatNewlineGlitch = true;
  c.CursorAddress = "\x1b[%i%p1%d;%p2%dH";
  c.ColumnAddress = "\x1b[%i%p1%dG";
  c.RowAddress = "\x1b[%i%p1%dd";
  c.CursorForward = "\x1b[%p1%dC";
  c.CursorLeft = "\b";
  c.CarriageReturn = "\r";
  c.CursorDown = "\n";
  c.ClearScreen = "\x1b[H\x1b[2J";
  c.EraseToLineEnd = "\x1b[K";
  c.Normal = "\x1b(B\x1b[m";
  c.Bold = "\x1b[1m";
  c.Blink = "\x1b[5m";
  c.Reverse = "\x1b[7m";
  c.SetForeground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.SetBackground = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.CursorInvisible = "\x1b[?25l";
  c.CursorVisible = "\x1b[?12l\x1b[?25h";
  return c;
}

// A frame of the console's blanks (light grey on black), the cursor at the top left.
Frame Blank(const TerminalCapabilities& c, int lines = 25, int columns = 80) {
  Cell blank;
  Frame frame;
  frame.Lines = lines;
  frame.Columns = columns;
  frame.Cells.assign(static_cast<size_t>(lines * columns), LookOf(blank, c.Mode));
  return frame;
}

void Put(Frame& frame, const TerminalCapabilities& c, int row, int column, unsigned char glyph, int color) {
  Cell cell;
  cell.Char = glyph;
  cell.TextColor = static_cast<unsigned char>(color);
  frame.Cells[static_cast<size_t>(row * frame.Columns + column)] = LookOf(cell, c.Mode);
}

TEST(Painter, AnUnknownScreenIsClearedInTheConsolesBlankLookThenOnlyChangesGo) {
  const TerminalCapabilities c = XtermLike();
  Painter painter(c);
  Frame frame = Blank(c);
  const std::string first = painter.Paint(frame);
  // sgr0, light grey on black in one code with it, then the clear that fills
  // in that background.
  EXPECT_EQ(first, "\x1b(B\x1b[0;37;40m\x1b[H\x1b[2J\x1b[?12l\x1b[?25h");
  EXPECT_EQ(painter.Paint(frame), "") << "nothing changed, nothing sent";

  // A character typed where the cursor stands, in the look already set: one byte.
  Put(frame, c, 0, 0, 'A', 7);
  frame.CursorColumn = 1;
  EXPECT_EQ(painter.Paint(frame), "A");
  // The next one in yellow: the foreground alone changes.
  Put(frame, c, 0, 1, 'B', 14);
  frame.CursorColumn = 2;
  EXPECT_EQ(painter.Paint(frame), "\x1b[93mB");
  // Then white on blue: both colours in one code.
  Cell on_blue;
  on_blue.Char = 'C';
  on_blue.TextColor = 15;
  on_blue.Background = 1;
  frame.Cells[2] = LookOf(on_blue, c.Mode);
  frame.CursorColumn = 3;
  EXPECT_EQ(painter.Paint(frame), "\x1b[97;44mC");

  painter.Forget();
  EXPECT_EQ(painter.Paint(frame).rfind("\x1b(B\x1b[0;37;40m\x1b[H\x1b[2J", 0), 0u) << "drawn afresh";
}

TEST(Painter, TheCursorGoesTheShortestWay) {
  const TerminalCapabilities c = XtermLike();
  struct Case {
    const char* Name;
    int Row, Column;
    std::string Sent;
  };
  const Case cases[] = {
      {"where it stands", 10, 40, ""},
      {"one back", 10, 39, "\b"},
      {"three back", 10, 37, "\b\b\b"},
      {"far back on the row", 10, 5, "\x1b[6G"},
      {"to the row's start", 10, 0, "\r"},
      {"forward on the row", 10, 60, "\x1b[20C"},
      {"the next row's start", 11, 0, "\r\n"},
      {"the next row, the same column", 11, 40, "\n"},
      {"the next row, a little on", 11, 44, "\n\x1b[4C"},
      {"another row", 3, 12, "\x1b[4;13H"},
      {"the same column, another row", 20, 40, "\x1b[21d"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    Painter painter(c);
    Frame frame = Blank(c);
    frame.CursorRow = 10;
    frame.CursorColumn = 40;
    painter.Paint(frame);
    frame.CursorRow = test.Row;
    frame.CursorColumn = test.Column;
    EXPECT_EQ(painter.Paint(frame), test.Sent);
  }
}

TEST(Painter, BlanksToTheEndOfALineAreErasedWhenThatIsShorter) {
  const TerminalCapabilities c = XtermLike();
  Painter painter(c);
  Frame frame = Blank(c);
  for (int column = 0; column < 80; ++column) Put(frame, c, 5, column, 'x', 7);
  painter.Paint(frame);
  const Frame blank = Blank(c);
  frame = blank;
  EXPECT_EQ(painter.Paint(frame), "\x1b[6d\x1b[K\x1b[1d") << "the row erased, not 80 blanks written";
}

TEST(Painter, ABlanksTextColourIsLeftAsItIsButUnderTheCursorAndInItsField) {
  const TerminalCapabilities c = XtermLike();
  Painter painter(c);
  Frame frame = Blank(c);
  painter.Paint(frame);
  Cell yellow_blank;
  yellow_blank.TextColor = 14;
  for (int column = 0; column < 10; ++column)
    frame.Cells[static_cast<size_t>(5 * 80 + column)] = LookOf(yellow_blank, c.Mode);
  EXPECT_EQ(painter.Paint(frame), "") << "a blank's text colour does not show";
  // The cursor onto the fourth of them: it and the blanks after it in its
  // look are set, as a block cursor shows their colour (the rest erased in
  // it, which is shorter).
  frame.CursorRow = 5;
  frame.CursorColumn = 3;
  EXPECT_EQ(painter.Paint(frame), "\x1b[6;4H\x1b[93m \x1b[K\b");
}

TEST(Painter, ARunOfLikeCellsIsRepeatedOrErased) {
  TerminalCapabilities c = XtermLike();
  c.EraseCharacters = "\x1b[%p1%dX";
  c.RepeatCharacter = "%p1%c\x1b[%p2%{1}%-%db";
  Painter painter(c);
  Frame frame = Blank(c);
  painter.Paint(frame);
  Put(frame, c, 2, 40, 'y', 7);
  for (int column = 0; column < 30; ++column) Put(frame, c, 2, column, 'x', 7);
  EXPECT_EQ(painter.Paint(frame), "\x1b[3dx\x1b[29b\x1b[10Cy\x1b[1;1H");
  for (int column = 0; column < 30; ++column) Put(frame, c, 2, column, ' ', 7);
  EXPECT_EQ(painter.Paint(frame), "\x1b[3d\x1b[30X\x1b[1d") << "erased, the cursor staying";
}

// The description's repeat takes a character of one byte, and tmux repeats
// nothing after a glyph of several: a rule of them is written out.
TEST(Painter, ARunOfAGlyphOfSeveralBytesIsWrittenOut) {
  TerminalCapabilities c = XtermLike();
  c.RepeatCharacter = "%p1%c\x1b[%p2%{1}%-%db";
  Painter painter(c);
  Frame frame = Blank(c);
  painter.Paint(frame);
  const unsigned char double_rule = 0xCD;  // U+2550
  for (int column = 0; column < 6; ++column) Put(frame, c, 2, column, double_rule, 7);
  for (int column = 10; column < 16; ++column) Put(frame, c, 2, column, '=', 7);
  EXPECT_EQ(painter.Paint(frame), "\x1b[3d\u2550\u2550\u2550\u2550\u2550\u2550\x1b[4C=\x1b[5b\x1b[1;1H");
}

// In a UTF-8 locale, where the terminal draws lines through its alternate set
// (as curses takes it), four or more in a row go that way, one byte each.
TEST(Painter, LinesGoThroughTheAlternateSetInUtf8WhereFourOrMoreFollow) {
  TerminalCapabilities c = XtermLike();
  c.RepeatCharacter = "%p1%c\x1b[%p2%{1}%-%db";
  c.EnterAlternateCharset = "\x1b(0";
  c.ExitAlternateCharset = "\x1b(B";
  c.AlternateCharsetMap = "jjkkllmmnnqqttuuvvwwxx";
  c.LineDrawingInUtf8 = true;
  const unsigned char rule = 0xC4, left_tee = 0xC3, cross = 0xC5, right_tee = 0xB4, top_left = 0xDA, top_right = 0xBF;
  {
    Painter painter(c);
    Frame frame = Blank(c);
    painter.Paint(frame);
    for (int column = 0; column < 20; ++column) Put(frame, c, 2, column, rule, 7);
    EXPECT_EQ(painter.Paint(frame), "\x1b[3d\x1b(0q\x1b[19b\x1b(B\x1b[1;1H") << "a rule, repeated";
    const unsigned char joints[] = {left_tee, rule, cross, rule, right_tee};
    for (int column = 0; column < 5; ++column) Put(frame, c, 4, column, joints[column], 7);
    EXPECT_EQ(painter.Paint(frame), "\x1b[5d\x1b(0tqnqu\x1b(B\x1b[1;1H") << "five unlike lines";
    Put(frame, c, 6, 0, top_left, 7);
    Put(frame, c, 6, 1, rule, 7);
    Put(frame, c, 6, 2, top_right, 7);
    EXPECT_EQ(painter.Paint(frame), "\x1b[7d\u250C\u2500\u2510\x1b[1;1H") << "three: no shorter that way";
  }
  {
    // A rule after blinking text: the sgr0 that ends the blinking leaves the
    // alternate set, so the set is entered after it.
    Painter painter(c);
    Frame frame = Blank(c);
    painter.Paint(frame);
    Put(frame, c, 1, 0, 'B', 16 + 7);
    for (int column = 1; column < 21; ++column) Put(frame, c, 1, column, rule, 7);
    EXPECT_EQ(painter.Paint(frame), "\n\x1b[5mB\x1b(B\x1b[0;37;40m\x1b(0q\x1b[19b\x1b(B\x1b[1;1H");
  }
  // Where the terminal does not draw lines so in UTF-8 (linux, screen, U8).
  c.LineDrawingInUtf8 = false;
  Painter painter(c);
  Frame frame = Blank(c);
  painter.Paint(frame);
  for (int column = 0; column < 5; ++column) Put(frame, c, 2, column, rule, 7);
  EXPECT_EQ(painter.Paint(frame), "\x1b[3d\u2500\u2500\u2500\u2500\u2500\x1b[1;1H");
}

TEST(Painter, TheAlternateSetIsLeftExplicitlyWhereSgr0DoesNotLeaveIt) {
  TerminalCapabilities c = XtermLike();
  c.Mode = ColorMode::Monochrome;
  c.Utf8 = false;
  c.Normal = "\x1b[m";
  c.EnterAlternateCharset = "\x0e";
  c.ExitAlternateCharset = "\x0f";
  c.AlternateCharsetMap = "qq";
  Painter painter(c);
  Frame frame = Blank(c);
  painter.Paint(frame);
  Put(frame, c, 0, 0, 0xC4, 15);  // a bright line: bold on a monochrome terminal
  Put(frame, c, 0, 1, 'A', 7);
  frame.CursorColumn = 2;
  EXPECT_EQ(painter.Paint(frame),
            "\x1b[1m\x0eq\x1b[m\x0f"
            "A");
}

TEST(Painter, ARowStillBearingItsStampIsPassedOverAndANewStampPaintsIt) {
  const TerminalCapabilities c = XtermLike();
  Painter painter(c);
  Frame frame = Blank(c);
  frame.RowStamps.assign(25, 1);
  painter.Paint(frame);
  Put(frame, c, 5, 10, 'x', 7);
  EXPECT_EQ(painter.Paint(frame), "") << "the stamp says the row is as it was";
  frame.RowStamps[5] = 2;
  EXPECT_EQ(painter.Paint(frame), "\x1b[6;11Hx\x1b[1;1H");
  frame.RowStamps.clear();
  Put(frame, c, 5, 11, 'y', 7);
  EXPECT_EQ(painter.Paint(frame), "\x1b[6;12Hy\x1b[1;1H") << "without stamps the cells are compared";
}

TEST(Painter, TheBottomRightCellIsLeftWhereWritingItWouldScroll) {
  TerminalCapabilities c = XtermLike();
  c.EatNewlineGlitch = false;  // wraps at once, as a vt100 without xenl would
  Painter painter(c);
  Frame frame = Blank(c);
  painter.Paint(frame);
  Put(frame, c, 24, 79, 'Z', 7);
  Put(frame, c, 24, 78, 'Y', 7);
  const std::string sent = painter.Paint(frame);
  EXPECT_NE(sent.find('Y'), std::string::npos);
  EXPECT_EQ(sent.find('Z'), std::string::npos) << "written: " << sent;
}

TEST(Painter, LineDrawingGoesThroughTheAlternateSetOutsideUtf8) {
  TerminalCapabilities c = XtermLike();
  c.Utf8 = false;
  c.EnterAlternateCharset = "\x1b(0";
  c.ExitAlternateCharset = "\x1b(B";
  c.AlternateCharsetMap = "qqxxll";
  Painter painter(c);
  Frame frame = Blank(c);
  painter.Paint(frame);
  Put(frame, c, 0, 0, 0xC4, 7);  // a single horizontal line
  Put(frame, c, 0, 1, 0xCD, 7);  // a double one: no such shape, an ASCII stand-in
  frame.CursorColumn = 2;
  EXPECT_EQ(painter.Paint(frame), "\x1b(0q\x1b(B=");
}

}  // namespace
}  // namespace quorven
