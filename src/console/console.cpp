// The console's writing rules: fit before write, the move at column 80, and the
// scrolling of rows 1-24 under a fixed row 25.
#include "console/console.h"

#include "console/failure.h"

namespace quorven {

// Writes text into a grid of cells behind a cursor and marks which rows changed. Writing, clearing
// and cursor moves raise version_ first, because PutChar and NextRow only copy it into the row
// versions through Changed. WriteText feeds PutChar one character at a time, and PutChar hands
// over to NextRow when a row is full. Blanked cells take the colours current at that moment.
Cell Console::Blank() const {
  return Cell{' ', static_cast<unsigned char>(text_color_), static_cast<unsigned char>(background_ % 8)};
}

void Console::ClearScreen() {
  ++version_;
  // One row of blanks made, then copied whole into every row.
  std::array<Cell, kColumns> blank_row;
  blank_row.fill(Blank());
  cells_.fill(blank_row);
  row_versions_.fill(version_);
  row_ = 1;
  column_ = 1;
}

void Console::MoveCursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns)
    throw Failure(FailureKind::IllegalFunctionCall, "", "screen position out of range");
  ++version_;
  row_ = row;
  column_ = column;
}

void Console::SetTextColor(int color) {
  if (color < 0 || color > 31) throw Failure(FailureKind::IllegalFunctionCall, "", "text colour out of range");
  text_color_ = color;
}

// Background may be 0-15, but cells store it modulo 8, so 12 is drawn as 4.
void Console::SetColors(int text, int background) {
  if (text < 0 || text > 31 || background < 0 || background > 15)
    throw Failure(FailureKind::IllegalFunctionCall, "", "colour out of range");
  text_color_ = text;
  background_ = background;
}

void Console::NextRow() {
  column_ = 1;
  if (row_ < kRows - 1) {
    ++row_;
    return;
  }
  // From row 24 or 25: rows 1-24 move up, row 24 comes in blank, row 25 stays.
  for (int r = 0; r < kRows - 2; ++r) cells_[r] = cells_[r + 1];
  cells_[kRows - 2].fill(Blank());
  // Row 25 keeps its older version, so a display need not copy it after a scroll.
  for (int r = 1; r <= kRows - 1; ++r) Changed(r);
  row_ = kRows - 1;
}

void Console::WriteLineEnd() {
  ++version_;
  NextRow();
}

void Console::PutChar(unsigned char c) {
  cells_[row_ - 1][column_ - 1] =
      Cell{c, static_cast<unsigned char>(text_color_), static_cast<unsigned char>(background_ % 8)};
  Changed(row_);
  if (column_ == kColumns)
    NextRow();
  else
    ++column_;
}

void Console::WriteText(std::string_view text) {
  ++version_;
  if (column_ - 1 + static_cast<int>(text.size()) > kColumns) NextRow();
  // Text that ends short of the last column: its cells, one change of the row.
  if (static_cast<int>(text.size()) < kColumns - (column_ - 1)) {
    if (text.empty()) return;
    Cell cell{0, static_cast<unsigned char>(text_color_), static_cast<unsigned char>(background_ % 8)};
    Cell* at = &cells_[row_ - 1][column_ - 1];
    for (char c : text) {
      cell.Char = static_cast<unsigned char>(c);
      *at++ = cell;
    }
    Changed(row_);
    column_ += static_cast<int>(text.size());
    return;
  }
  for (char c : text) PutChar(static_cast<unsigned char>(c));
}

void Console::RubOut() {
  ++version_;
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    // An echo that wrapped can be erased across the row boundary. At row 1, column 1 the cursor
    // stays and that cell is blanked.
    --row_;
    column_ = kColumns;
  }
  cells_[row_ - 1][column_ - 1] = Blank();
  Changed(row_);
}

std::string Console::RowText(int row) const {
  std::string text;
  for (const Cell& cell : cells_[row - 1]) text += static_cast<char>(cell.Char);
  return text;
}

void WriteAt(Console& console, int row, int column, std::string_view text) {
  // A bad position throws here, before any text is written.
  console.MoveCursor(row, column);
  console.WriteText(text);
}

void WriteLineAt(Console& console, int row, int column, std::string_view text) {
  WriteAt(console, row, column, text);
  console.WriteLineEnd();
}

}  // namespace quorven
