// The colour map from DOS colours to terminal colours, the look of a cell in
// each colour mode, and the last screen as SGR text.
#include "platform/cell_look.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"

namespace quorven {
namespace {

// DOS: black, blue, green, cyan, red, magenta, brown, light grey.
// Terminal: black, red, green, yellow, blue, magenta, cyan, white.
constexpr std::array<int, 8> kDosToTerminal = {0, 4, 2, 6, 1, 5, 3, 7};

std::string CursorTo(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

}  // namespace

int PairCount(ColorMode mode) {
  switch (mode) {
    case ColorMode::Colors16:
      return 16 * 8;
    case ColorMode::Colors8:
      return 8 * 8;
    case ColorMode::Monochrome:
      return 0;
  }
  return 0;
}

int TerminalColor(int dos_color) { return kDosToTerminal[static_cast<size_t>(dos_color & 7)] + (dos_color & 8); }

int PairOf(int dos_color, int dos_background, ColorMode mode) {
  switch (mode) {
    case ColorMode::Colors16:
      return dos_color + 16 * dos_background;
    case ColorMode::Colors8:
      return (dos_color & 7) + 8 * dos_background;
    case ColorMode::Monochrome:
      return 0;
  }
  return 0;
}

CellLook LookOf(const Cell& cell, ColorMode mode) {
  CellLook look;
  const int color = cell.ShownColor();
  const int background = cell.Background & 7;
  look.Glyph = Cp437Glyph(cell.Char);
  look.Narrow = NarrowGlyphOf(cell.Char);
  look.Blink = cell.Blinking();
  look.Pair = PairOf(color, background, mode);
  switch (mode) {
    case ColorMode::Colors16:
      look.Foreground = TerminalColor(color);
      look.Background = TerminalColor(background);
      break;
    case ColorMode::Colors8:
      look.Foreground = TerminalColor(color & 7);
      look.Background = TerminalColor(background);
      look.Bold = color >= 8;
      break;
    case ColorMode::Monochrome:
      look.Reverse = background != 0;
      look.Bold = color > 8;  // the bright colours stand out; dark grey does not
      // Text in its own background colour is invisible on the console; without
      // colour it would show, so the cell is shown blank.
      if (color == background) {
        look.Glyph = U' ';
        look.Narrow = {0, ' '};
      }
      break;
  }
  return look;
}

std::string SgrOf(const CellLook& look, ColorMode mode) {
  std::string sgr = "\x1b[0";
  if (mode != ColorMode::Monochrome) {
    int fg = look.Foreground;
    sgr += ";" + std::to_string(fg < 8 ? 30 + fg : 90 + fg - 8);
    sgr += ";" + std::to_string(40 + (look.Background & 7));
  }
  if (look.Bold) sgr += ";1";
  if (look.Blink) sgr += ";5";
  if (look.Reverse) sgr += ";7";
  return sgr + "m";
}

std::string LastScreenText(const Console& console, ColorMode mode, int lines, int columns, bool utf8) {
  const int rows = std::clamp(lines, 0, kRows);
  const int cols = std::clamp(columns, 0, kColumns);
  std::string out = "\x1b[0m" + CursorTo(1, 1) + "\x1b[J";
  if (rows == 0 || cols == 0) return out;
  for (int row = 1; row <= rows; ++row) {
    out += CursorTo(row, 1);
    std::string current;
    for (int column = 1; column <= cols; ++column) {
      CellLook look = LookOf(console.At(row, column), mode);
      std::string sgr = SgrOf(look, mode);
      if (sgr != current) {
        out += sgr;
        current = std::move(sgr);
      }
      if (utf8)
        AppendUtf8(out, look.Glyph);
      else
        out += look.Narrow.Ascii;
    }
    out += "\x1b[0m";
  }
  out += CursorTo(std::min(console.CursorRow(), rows), std::min(console.CursorColumn(), cols));
  return out;
}

}  // namespace quorven
