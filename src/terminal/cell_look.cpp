// The colour map from DOS colours to terminal colours, the look of a cell in
// each colour mode, and the last screen in the terminal's codes.
#include "terminal/cell_look.h"

#include <algorithm>
#include <array>
#include <optional>

#include "console/cp437.h"
#include "terminal/look_codes.h"

namespace quorven {
namespace {

// DOS: black, blue, green, cyan, red, magenta, brown, light grey.
// Terminal: black, red, green, yellow, blue, magenta, cyan, white.
// Two swaps, so the same table maps terminal colours back to DOS ones.
constexpr std::array<int, 8> kDosToTerminal = {0, 4, 2, 6, 1, 5, 3, 7};
static_assert([] {
  for (int color = 0; color < 8; ++color)
    if (kDosToTerminal[static_cast<size_t>(kDosToTerminal[static_cast<size_t>(color)])] != color) return false;
  return true;
}());

// A cell that shows nothing on the terminal, which stands in its normal look.
bool LooksBlank(const CellLook& look, ColorMode mode, const TerminalCodes& codes) {
  if (look.Glyph != U' ') return false;
  if (look.Reverse && !codes.Reverse.empty()) return false;
  return mode == ColorMode::Monochrome || look.Background == 0 ||
         codes.Background[static_cast<size_t>(look.Background & 7)].empty();
}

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

int DosColor(int terminal_color) { return TerminalColor(terminal_color); }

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
  look.Pair = static_cast<int8_t>(PairOf(color, background, mode));
  switch (mode) {
    case ColorMode::Colors16:
      look.Foreground = static_cast<int8_t>(TerminalColor(color));
      look.Background = static_cast<int8_t>(TerminalColor(background));
      break;
    case ColorMode::Colors8:
      look.Foreground = static_cast<int8_t>(TerminalColor(color & 7));
      look.Background = static_cast<int8_t>(TerminalColor(background));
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

std::string LookCodes(const CellLook& look, ColorMode mode, const TerminalCodes& codes) {
  std::string out = codes.Normal;
  if (mode != ColorMode::Monochrome) {
    AppendLookCode(out, codes.Foreground[static_cast<size_t>(look.Foreground & 15)]);
    AppendLookCode(out, codes.Background[static_cast<size_t>(look.Background & 7)]);
  }
  if (look.Bold) AppendLookCode(out, codes.Bold);
  if (look.Blink) AppendLookCode(out, codes.Blink);
  if (look.Reverse) AppendLookCode(out, codes.Reverse);
  return out;
}

std::string LastScreenText(const Console& console, ColorMode mode, int lines, int columns, bool utf8,
                           const TerminalCodes& codes) {
  const int rows = std::clamp(lines, 0, kRows);
  const int cols = std::clamp(columns, 0, kColumns);
  std::string out = codes.Normal;
  if (rows == 0 || cols == 0) return out;
  auto row_text = [&](int row, int length) {
    std::string text;
    std::string current;
    for (int column = 1; column <= length; ++column) {
      CellLook look = LookOf(console.At(row, column), mode);
      std::string set = LookCodes(look, mode, codes);
      if (column == 1 || set != current) {
        text += set;
        current = std::move(set);
      }
      AppendGlyph(text, look, utf8);
    }
    return text + codes.Normal;
  };

  if (!codes.MoveTo) {
    // Line after line, as on paper: down to the row above the cursor, or to the
    // last row that shows anything.
    std::array<int, kRows + 1> shown{};  // the columns of each row up to its last visible cell
    int last_row = std::min(console.CursorRow() - 1, rows);
    for (int row = 1; row <= rows; ++row) {
      for (int column = cols; column >= 1 && shown[static_cast<size_t>(row)] == 0; --column)
        if (!LooksBlank(LookOf(console.At(row, column), mode), mode, codes)) shown[static_cast<size_t>(row)] = column;
      if (shown[static_cast<size_t>(row)] > 0) last_row = std::max(last_row, row);
    }
    for (int row = 1; row <= last_row; ++row) {
      const int length = shown[static_cast<size_t>(row)];
      out += (length > 0 ? row_text(row, length) : std::string()) + "\r\n";
    }
    return out;
  }

  // Row by row from the left margin; a change of look sent as what changes
  // (the whole look where an attribute goes off), a blank in the look it
  // finds where that has its background, and the blanks that end a row
  // erased where the terminal erases in the current background.
  out += codes.Clear;
  std::optional<CellLook> current;  // the look the terminal writes with; none: its normal one
  auto set = [&](const CellLook& look) {
    const bool whole = !current || (current->Bold && !look.Bold) || (current->Blink && !look.Blink) ||
                       (current->Reverse && !look.Reverse);
    if (whole) {
      AppendLookCode(out, LookCodes(look, mode, codes));
    } else {
      if (mode != ColorMode::Monochrome && look.Foreground != current->Foreground)
        AppendLookCode(out, codes.Foreground[static_cast<size_t>(look.Foreground & 15)]);
      if (mode != ColorMode::Monochrome && look.Background != current->Background)
        AppendLookCode(out, codes.Background[static_cast<size_t>(look.Background & 7)]);
      if (look.Bold && !current->Bold) AppendLookCode(out, codes.Bold);
      if (look.Blink && !current->Blink) AppendLookCode(out, codes.Blink);
      if (look.Reverse && !current->Reverse) AppendLookCode(out, codes.Reverse);
    }
    current = look;
    current->Glyph = U' ';
    current->Narrow = {0, ' '};
  };
  auto same_look = [&](const CellLook& look) {
    if (!current) return false;
    CellLook pen = look;
    pen.Glyph = U' ';
    pen.Narrow = {0, ' '};
    return *current == pen;
  };
  auto takes_blank = [&](const CellLook& blank) {
    return current && !current->Reverse && !current->Blink && !blank.Reverse &&
           (mode == ColorMode::Monochrome || current->Background == blank.Background);
  };
  std::array<CellLook, kColumns + 1> looks;  // the row's, from column 1
  bool at_margin = false;                    // the row before was written up to the terminal's last column
  for (int row = 1; row <= rows; ++row) {
    // The next row by a line feed, unless the row before reached the margin,
    // where the cursor waits to wrap on some terminals and has wrapped on others.
    out += row > 1 && !at_margin && !codes.NextLine.empty() ? codes.NextLine : codes.MoveTo(row, 1);
    Cell last_cell;
    CellLook last_look = LookOf(last_cell, mode);
    for (int column = 1; column <= cols; ++column) {
      const Cell& cell = console.At(row, column);
      if (!(cell == last_cell)) {
        last_cell = cell;
        last_look = LookOf(cell, mode);
      }
      looks[static_cast<size_t>(column)] = last_look;
    }
    int end = cols;  // the row's cells up to its closing blanks, when they are erased
    const CellLook& last = looks[static_cast<size_t>(cols)];
    if (codes.EraseCharacters) {
      int from = cols + 1;
      while (from > 1) {
        const CellLook& look = looks[static_cast<size_t>(from - 1)];
        if (look.Glyph != U' ' || look.Reverse || look.Background != last.Background) break;
        --from;
      }
      if (last.Glyph == U' ' && !last.Reverse && cols + 1 - from > 4) end = from - 1;
    }
    for (int column = 1; column <= end; ++column) {
      const CellLook& look = looks[static_cast<size_t>(column)];
      if (!(look.Glyph == U' ' && takes_blank(look)) && !same_look(look)) set(look);
      AppendGlyph(out, look, utf8);
    }
    if (end < cols) {
      if (!takes_blank(last)) set(last);
      out += codes.EraseCharacters(cols - end);
    }
    at_margin = end == columns;
  }
  out += codes.Normal;
  out += codes.MoveTo(std::min(console.CursorRow(), rows), std::min(console.CursorColumn(), cols));
  return out;
}

}  // namespace quorven
