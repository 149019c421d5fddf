// Everything sent to the terminal: curses's screen, into which the console's
// cells changed since the last update are copied (curses sends only what
// changed), the small-window notice word by word, the bell, the last screen
// and the release codes. Only this file writes through curses, so that another
// painter would change it alone.
#include "terminal/terminal_output.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "console/glyph_fallback.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_type.h"

namespace quorven {
namespace {

ColorMode ChooseColorMode() {
  if (!has_colors() || start_color() == ERR) return ColorMode::Monochrome;
  if (COLORS >= 16 && COLOR_PAIRS >= PairCount(ColorMode::Colors16)) return ColorMode::Colors16;
  if (COLORS >= 8 && COLOR_PAIRS >= PairCount(ColorMode::Colors8)) return ColorMode::Colors8;
  return ColorMode::Monochrome;
}

// Ctrl-S and Ctrl-Q come through as keys instead of stopping and starting the
// output: a DOS program never had flow control, and output stopped by habit
// would hold the program in its next write, out of reach of signals. On the
// terminal curses was given, whose modes it keeps as the program's own, to set
// again when it comes back from endwin; endwin gives the shell's back.
void FlowControlOff() {
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  tcsetattr(STDOUT_FILENO, TCSADRAIN, &modes);
  def_prog_mode();
}

// Curses's screen made the window's size, when the terminal tells it.
void ResizeToWindow() {
  winsize size{};
  const bool known = (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) &&
                     size.ws_row > 0 && size.ws_col > 0;
  if (known) resizeterm(size.ws_row, size.ws_col);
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

ReleaseBytes::ReleaseBytes(std::string_view codes) : length_(std::min(codes.size(), kCapacity)) {
  std::copy_n(codes.data(), length_, bytes_.data());
}

// Only write, which is safe in a signal handler.
void ReleaseBytes::Send() const noexcept {
  for (size_t sent = 0; sent < length_;) {
    const ssize_t count = write(STDOUT_FILENO, bytes_.data() + sent, length_ - sent);
    if (count > 0)
      sent += static_cast<size_t>(count);
    else if (count < 0 && errno == EINTR)
      continue;
    else
      break;
  }
}

TerminalOutput::TerminalOutput(bool utf8) : utf8_(utf8) {
  // The window's own size, whatever LINES and COLUMNS say: they would pin it.
  use_env(FALSE);
  use_tioctl(TRUE);
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) throw std::runtime_error(UnusableTypeMessage());
  set_term(curses_);
  release_ = ReleaseBytes(ReleaseCodes());
  mode_ = ChooseColorMode();
  InitPairs(mode_);
  scrollok(stdscr, FALSE);
  bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(0));
  erase();
  cbreak();  // Ctrl-C and Ctrl-Z stay signals
  noecho();
  nonl();
  FlowControlOff();
  // The terminal in keypad mode sends the key strings its description lists.
  keypad(stdscr, TRUE);
  typeahead(-1);  // curses reads no input, so an update never stops for it
  curs_set(1);
}

TerminalOutput::~TerminalOutput() { Close(false); }

void TerminalOutput::Close(bool leave_last_screen) {
  if (curses_ == nullptr) return;
  const int lines = LINES;
  const int columns = COLS;
  if (!isendwin()) endwin();
  if (leave_last_screen) {
    const std::string text = LastScreen(lines, columns);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  delscreen(curses_);
  curses_ = nullptr;
}

int TerminalOutput::Lines() const { return LINES; }
int TerminalOutput::Columns() const { return COLS; }

void TerminalOutput::Bell() { beep(); }

void TerminalOutput::Suspend() { endwin(); }

void TerminalOutput::Resume() {
  // Stopped by other means, the terminal is as the shell left it; on its way
  // back from endwin curses sets its modes and the alternate screen again,
  // here on a blank screen, before anything is drawn that the shell's screen
  // could keep (a cursor hidden for the notice).
  if (!isendwin()) endwin();
  ResizeToWindow();
  erase();
  refresh();
  // Curses puts the keypad back in its mode only when asked.
  keypad(stdscr, TRUE);
  Redraw();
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

void TerminalOutput::CopyCells() {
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

void TerminalOutput::DrawNotice() {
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

void TerminalOutput::Draw() {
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

void TerminalOutput::Resized() {
  ResizeToWindow();
  Redraw();
}

void TerminalOutput::Redraw() {
  clearok(curscr, TRUE);
  notice_size_.reset();
  if (LINES >= kRows && COLS >= kColumns) {
    erase();
    drawn_version_.reset();
    curs_set(1);
  }
  Draw();
}

std::string TerminalOutput::LastScreen(int lines, int columns) const {
  if (console_ == nullptr) return {};
  // In the terminal's own codes, while curses still holds its description.
  return LastScreenText(*console_, mode_, lines, columns, utf8_, CurrentTerminalCodes());
}

}  // namespace quorven
