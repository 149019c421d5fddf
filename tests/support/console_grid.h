// The virtual console seen as a screen grid, for the screen checks.
#pragma once

#include "console/console.h"
#include "support/screen_grid.h"

namespace quorven::testing {

// Every cell as its code page 437 glyph and shown colours, and the cursor.
ScreenGrid GridOf(const Console& screen);

}  // namespace quorven::testing
