// A text screen as a plain grid of glyphs and looks, and the check of it against
// an expected screen written as text; independent of where the screen came from.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorven::testing {

// How a cell is shown: a text colour 0-15, a background 0-7, and blinking.
struct Look {
  int Fore = 7;
  int Back = 0;
  bool Blink = false;
  bool operator==(const Look&) const = default;
};

struct GridCell {
  char32_t Glyph = U' ';  // as Unicode, the glyph the screen shows
  Look Shown;
  bool operator==(const GridCell&) const = default;
};

// Rows and columns are 1-based, as on the console.
struct ScreenGrid {
  ScreenGrid(int rows, int columns);

  GridCell& At(int row, int column) { return Cells[(row - 1) * Columns + (column - 1)]; }
  const GridCell& At(int row, int column) const { return Cells[(row - 1) * Columns + (column - 1)]; }

  int Rows;
  int Columns;
  std::vector<GridCell> Cells;
  int CursorRow = 1;
  int CursorColumn = 1;
  // Whether a blank's text colour and blinking are the grid's to tell: on the
  // console they are; on a terminal a blank shows its background alone.
  bool BlankShowsForeground = true;
};

// Keys of the colour runs in an expected screen; the key '.' is the look of the
// glyphs written outside any run.
using Looks = std::map<char, Look>;

// The cursor mark: written just before the cell the cursor stands on.
inline constexpr std::string_view kCursorMark = "\u2038";

// Checks the grid against an expected screen, one line a row:
//
//    3|   {a: 1 - }{b:Rope}
//   23|                               {a:INPUT SELECTION:} ‸
//
// A line is the row number, "|", and the whole row in UTF-8 glyphs; blanks after
// its text are implied. Rows not listed are not checked. "{k:text}" is a colour
// run: every cell of it, blanks too, must show looks[k] (of a blank on a grid
// whose blanks show their background alone, only the background). Glyphs outside runs must
// show looks['.'] when the map has that key; blanks outside runs are checked as
// blanks only. The cursor is checked when the expectation marks it. "\" makes the
// next character plain text ("\{", "\}", "\\").
//
// On failure the message holds the actual screen in the same form, with new keys
// for looks the map lacks, and the cells that differ.
::testing::AssertionResult ScreenMatches(const ScreenGrid& actual, std::string_view expected, const Looks& looks = {});

// The grid in the expected-screen form, every row listed and the cursor marked.
// Looks missing from the map are added to it under new keys.
std::string ScreenText(const ScreenGrid& grid, Looks& looks);

// A map entry as C++ source, to paste into a test.
std::string LookEntry(char key, const Look& look);

}  // namespace quorven::testing
