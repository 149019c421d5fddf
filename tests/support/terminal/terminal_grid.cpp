// The terminal emulator's cells turned into DOS looks and a screen grid.
#include "support/terminal/terminal_grid.h"

namespace quorven::terminal {

testing::Look DosLookOf(const ScreenCell& cell) {
  if (!cell.Reverse) return {cell.DosForeground(), cell.DosBackground(), cell.Blink};
  ScreenCell swapped = cell;
  // Cleared so that the recursive call takes the first return and the recursion ends after one
  // step.
  swapped.Reverse = false;
  swapped.Foreground = cell.ShownBackground();
  // The raw colour, not ShownForeground, so that bold brightens the new text alone: bold 1 on 0 in
  // reverse becomes text 0 + 8 = 8 on background 1, in terminal numbers.
  swapped.Background = cell.Foreground == kDefaultColor ? 7 : cell.Foreground;
  return DosLookOf(swapped);
}

testing::ScreenGrid GridOf(const TerminalSession& session) {
  testing::ScreenGrid grid(session.Rows(), session.Columns());
  for (int row = 1; row <= session.Rows(); ++row) {
    for (int column = 1; column <= session.Columns(); ++column) {
      ScreenCell cell = session.Cell(row, column);
      grid.At(row, column) = {cell.Char, DosLookOf(cell)};
    }
  }
  grid.BlankShowsForeground = false;
  grid.CursorRow = session.CursorRow();
  grid.CursorColumn = session.CursorColumn();
  return grid;
}

}  // namespace quorven::terminal
