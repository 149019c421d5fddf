// Checking the virtual screen cell by cell: texts at their places with their
// colours, and the whole screen printed as text when a check fails.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/console.h"

namespace quorven::testing {

// The screen as 25 numbered rows of text, for failure messages.
std::string ScreenDump(const Console& screen);

// The characters of a row from a column, as many as the expected text has.
std::string TextAt(const Console& screen, int row, int column, size_t length);

// True when the text stands at (row, column); with color >= 0 every one of its
// cells also has that text colour (0-31) and, with background >= 0, that background.
::testing::AssertionResult HasText(const Console& screen, int row, int column, std::string_view text, int color = -1,
                                   int background = -1);

// True when the whole row reads as the text, padded with blanks to 80 columns.
::testing::AssertionResult RowIs(const Console& screen, int row, std::string_view text);

}  // namespace quorven::testing
