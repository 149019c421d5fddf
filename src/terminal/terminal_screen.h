// The console model drawn on the terminal through curses: its cells and its
// cursor, or a notice when the window is too small to hold it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "console/console.h"
#include "terminal/cell_look.h"

namespace quorven {

// A notice for a terminal too small for the console: the size it needs, the
// size it has, and the way out for a user who cannot enlarge it.
std::string SmallWindowNotice(int lines, int columns);

class TerminalScreen {
 public:
  // Sets curses's colours up for the terminal and clears its screen; curses
  // must hold the terminal. Without utf8, glyphs beyond ASCII are shown as
  // line drawing or ASCII stand-ins.
  explicit TerminalScreen(bool utf8);

  // The console drawn from now on; it must outlive its use here.
  void Show(const Console& console) { console_ = &console; }

  // Brings the terminal up to date: the console and its cursor, or the notice
  // while the window is too small.
  void Draw();
  // Draws everything afresh at the size curses now has: after a change of
  // size the terminal's own picture of the screen cannot be trusted.
  void Resized();
  // True while the notice stands in for the console.
  bool NoticeShown() const { return notice_size_.has_value(); }

  // The console in the terminal's own codes for a window of the size given,
  // to be left standing once curses has let go; empty without a console.
  std::string LastScreen(int lines, int columns) const;

 private:
  void DrawNotice();
  // Into curses's screen: the cells changed since drawn_version_, or all without it.
  void CopyCells();

  const Console* console_ = nullptr;
  ColorMode mode_ = ColorMode::Monochrome;
  bool utf8_ = true;
  std::optional<unsigned long> drawn_version_;  // the console version in curses's screen; none: unknown
  std::array<std::array<Cell, kColumns>, kRows> drawn_cells_{};  // what curses holds while drawn_version_ is set
  std::optional<std::pair<int, int>> notice_size_;               // set while the notice is shown
};

}  // namespace quorven
