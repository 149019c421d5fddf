// The cells of the console changed since the last update copied into curses's
// screen, which sends the terminal only what changed, and the small-window
// notice word by word.
#include "terminal/terminal_screen.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <string>

#include "console/glyph_fallback.h"
#include "terminal/terminal_codes.h"

namespace quorven {
namespace {

ColorMode ChooseColorMode() {
  if (!has_colors() || start_color() == ERR) return ColorMode::Monochrome;
  if (COLORS >= 16 && COLOR_PAIRS >= PairCount(ColorMode::Colors16)) return ColorMode::Colors16;
  if (COLORS >= 8 && COLOR_PAIRS >= PairCount(ColorMode::Colors8)) return ColorMode::Colors8;
  return ColorMode::Monochrome;
}

void InitPairs(ColorMode mode) {
  if (mode == ColorMode::Monochrome) return;
  // Pair 0 is black on black, so that blank terminal space beside the console is black too.
  assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  const int colors = mode == ColorMode::Colors16 ? 16 : 8;
  for (int background = 0; background < 8; ++background) {
    for (int color = 0; color < colors; ++color) {
      int pair = PairOf(color, background, mode);
      if (pair != 0) init_extended_pair(pair, TerminalColor(color), TerminalColor(background));
    }
  }
}

}  // namespace

std::string SmallWindowNotice(int lines, int columns) {
  return "QUORVEN needs a window of " + std::to_string(kColumns) + " x " + std::to_string(kRows) + "; this one is " +
         std::to_string(columns) + " x " + std::to_string(lines) + ". Ctrl-C quits.";
}

TerminalScreen::TerminalScreen(bool utf8) : mode_(ChooseColorMode()), utf8_(utf8) {
  InitPairs(mode_);
  scrollok(stdscr, FALSE);
  bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(0));
  erase();
}

namespace {

// The cell as curses holds it, in the terminal's colours and glyphs.
cchar_t CursesCell(const Cell& cell, ColorMode mode, bool utf8) {
  CellLook look = LookOf(cell, mode);
  wchar_t glyph[2] = {static_cast<wchar_t>(look.Glyph), L'\0'};
  attr_t attrs = A_NORMAL;
  if (!utf8) {
    // The locale cannot encode the glyph: the terminal's line drawing has it
    // in its alternate set (curses falls back to ASCII where the terminal
    // has none), or else its ASCII stand-in.
    if (look.Narrow.Acs != 0) {
      chtype acs = NCURSES_ACS(look.Narrow.Acs);
      glyph[0] = static_cast<wchar_t>(acs & A_CHARTEXT);
      attrs |= static_cast<attr_t>(acs & A_ATTRIBUTES);
    } else {
      glyph[0] = static_cast<wchar_t>(look.Narrow.Ascii);
    }
  }
  if (look.Bold) attrs |= A_BOLD;
  if (look.Blink) attrs |= A_BLINK;
  if (look.Reverse) attrs |= A_REVERSE;
  int pair = look.Pair;
  cchar_t result;
  setcchar(&result, glyph, attrs, static_cast<short>(pair), &pair);
  return result;
}

}  // namespace

void TerminalScreen::CopyCells() {
  // While curses holds what was copied last, a cell that has not changed since
  // is left out: a typed character is one cell, not its row.
  const bool known = drawn_version_.has_value();
  cchar_t span[kColumns];
  Cell last_cell;
  cchar_t last_look = CursesCell(last_cell, mode_, utf8_);  // runs of like cells are common: blanks, rules
  for (int r = 1; r <= kRows; ++r) {
    if (known && console_->RowVersion(r) <= *drawn_version_) continue;
    std::array<Cell, kColumns>& drawn = drawn_cells_[static_cast<size_t>(r - 1)];
    auto held = [&](int c) { return known && console_->At(r, c + 1) == drawn[static_cast<size_t>(c)]; };
    for (int c = 0; c < kColumns;) {
      if (held(c)) {
        ++c;
        continue;
      }
      const int start = c;
      int length = 0;
      for (; c < kColumns && !held(c); ++c) {
        const Cell& cell = console_->At(r, c + 1);
        if (!(cell == last_cell)) {
          last_cell = cell;
          last_look = CursesCell(cell, mode_, utf8_);
        }
        span[length++] = last_look;
        drawn[static_cast<size_t>(c)] = cell;
      }
      mvadd_wchnstr(r - 1, start, span, length);
    }
  }
}

void TerminalScreen::DrawNotice() {
  const std::pair<int, int> size{LINES, COLS};
  if (notice_size_ != size) {
    erase();
    // Word by word, within the window, never into its last column.
    const int width = std::max(1, COLS - 1);
    std::string text = SmallWindowNotice(LINES, COLS);
    std::string line;
    int y = 0;
    auto flush = [&] {
      if (y < LINES) mvaddnstr(y, 0, line.c_str(), width);
      ++y;
      line.clear();
    };
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(start, end - start);
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) flush();
      line += (line.empty() ? "" : " ") + word;
      start = end + 1;
    }
    if (!line.empty()) flush();
    notice_size_ = size;
    curs_set(0);
  }
  refresh();
}

void TerminalScreen::Draw() {
  if (console_ == nullptr) return;
  if (LINES < kRows || COLS < kColumns) {
    DrawNotice();
    return;
  }
  if (notice_size_) {
    notice_size_.reset();
    erase();
    drawn_version_.reset();
    curs_set(1);
  }
  if (drawn_version_ != console_->Version()) {
    CopyCells();
    drawn_version_ = console_->Version();
  }
  move(console_->CursorRow() - 1, console_->CursorColumn() - 1);
  refresh();
}

void TerminalScreen::Resized() {
  clearok(curscr, TRUE);
  notice_size_.reset();
  if (LINES >= kRows && COLS >= kColumns) {
    erase();
    drawn_version_.reset();
    curs_set(1);
  }
  Draw();
}

std::string TerminalScreen::LastScreen(int lines, int columns) const {
  if (console_ == nullptr) return {};
  // In the terminal's own codes, while curses still holds its description.
  return LastScreenText(*console_, mode_, lines, columns, utf8_, CurrentTerminalCodes());
}

}  // namespace quorven
