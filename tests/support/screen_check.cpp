// Screen checks for the in-memory tests.
#include "support/screen_check.h"

#include <cstdio>

namespace quorven::testing {

// Reads texts and colours off the virtual console for assertions, with rows and columns counted
// from 1. HasText and RowIs compare what RowText gives and, when the text differs, add the dump of
// the whole screen to the failure.
std::string ScreenDump(const Console& screen) {
  std::string dump;
  for (int row = 1; row <= kRows; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", row);
    dump += label + screen.RowText(row) + "|\n";
  }
  char cursor[48];
  std::snprintf(cursor, sizeof cursor, "cursor at row %d, column %d\n", screen.CursorRow(), screen.CursorColumn());
  return dump + cursor;
}

std::string TextAt(const Console& screen, int row, int column, size_t length) {
  // substr counts from 0, hence column - 1. It returns fewer characters when the row ends first.
  return screen.RowText(row).substr(column - 1, length);
}

::testing::AssertionResult HasText(const Console& screen, int row, int column, std::string_view text, int color,
                                   int background) {
  // Tested first, since the colour loop below would otherwise ask for cells beyond the row. Five
  // characters at column 76 fit, as 75 + 5 = 80; at column 77 they do not.
  if (column - 1 + text.size() > static_cast<size_t>(kColumns))
    return ::testing::AssertionFailure() << "text runs past column 80";
  std::string actual = TextAt(screen, row, column, text.size());
  if (actual != text)
    return ::testing::AssertionFailure() << "row " << row << ", column " << column << ": expected \"" << text
                                         << "\", found \"" << actual << "\"\n"
                                         << ScreenDump(screen);
  for (size_t i = 0; i < text.size(); ++i) {
    const Cell& cell = screen.At(row, column + static_cast<int>(i));
    // A negative colour or background means that part is not compared.
    if ((color >= 0 && cell.TextColor != color) || (background >= 0 && cell.Background != background))
      return ::testing::AssertionFailure()
             << "row " << row << ", column " << column + i << " ('" << text[i] << "'): colour " << int(cell.TextColor)
             << " on " << int(cell.Background) << ", expected " << color << " on " << background;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RowIs(const Console& screen, int row, std::string_view text) {
  std::string expected(text);
  // Padded to the full width, so that anything left standing after the text fails the check.
  expected.resize(kColumns, ' ');
  if (screen.RowText(row) == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row " << row << ": expected\n\"" << expected << "\"\nfound\n\""
                                       << screen.RowText(row) << "\"\n"
                                       << ScreenDump(screen);
}

}  // namespace quorven::testing
