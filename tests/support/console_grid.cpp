// The virtual console turned into a screen grid.
#include "support/console_grid.h"

#include "console/cp437.h"

namespace quorven::testing {

// Copies the console cell by cell, counting rows and columns from 1. The look takes ShownColor
// rather than the stored text colour, so checks compare what is seen.
ScreenGrid GridOf(const Console& screen) {
  ScreenGrid grid(kRows, kColumns);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      grid.At(row, column) = {Cp437Glyph(cell.Char), {cell.ShownColor(), cell.Background, cell.Blinking()}};
    }
  }
  grid.CursorRow = screen.CursorRow();
  grid.CursorColumn = screen.CursorColumn();
  return grid;
}

}  // namespace quorven::testing
