// The console model: 25 x 80 cells of code page 437 characters with their colours,
// a cursor and the current colours, and the writing rules every screen relies on.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorven {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// One character cell. TextColor is 0-31 (16-31 blink, showing colour n - 16);
// Background is the shown background, 0-7.
struct Cell {
  unsigned char Char = ' ';
  unsigned char TextColor = 7;
  unsigned char Background = 0;

  int ShownColor() const { return TextColor & 15; }
  bool Blinking() const { return TextColor >= 16; }
  bool operator==(const Cell&) const = default;
};

class Console {
 public:
  // Rows and columns are 1-based, as on the console.
  void ClearScreen();
  void MoveCursor(int row, int column);
  void SetTextColor(int color);
  void SetColors(int text, int background);
  // Writes a text at the cursor: if it does not fit in the rest of the row, a
  // line end comes first; writing into column 80 moves to the next row at once.
  void WriteText(std::string_view text);
  void WriteLineEnd();

  // Backs the cursor up one cell and blanks it, as the line input's rubout does.
  void RubOut();

  const Cell& At(int row, int column) const { return cells_[row - 1][column - 1]; }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  int TextColor() const { return text_color_; }
  int Background() const { return background_; }

  // Returns the characters of one row (from 1), for tests and messages.
  std::string RowText(int row) const;

  // Returns a count bumped on every change, so a display can tell whether it
  // needs to draw.
  unsigned long Version() const { return version_; }
  // The version of the row's last change, so a display can copy just the rows
  // changed since the version it drew.
  unsigned long RowVersion(int row) const { return row_versions_[row - 1]; }

 private:
  void PutChar(unsigned char c);
  void NextRow();
  Cell Blank() const;
  // Notes a change of the row in the current version.
  void Changed(int row) { row_versions_[row - 1] = version_; }

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  int text_color_ = 7;
  int background_ = 0;
  unsigned long version_ = 0;
  std::array<unsigned long, kRows> row_versions_{};
};

// Moves the cursor there and writes the text: the step every screen is made of.
void WriteAt(Console& console, int row, int column, std::string_view text);
// WriteAt, then a line end.
void WriteLineAt(Console& console, int row, int column, std::string_view text);

}  // namespace quorven
