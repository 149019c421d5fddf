// The terminal emulator's screen seen as a screen grid, in DOS looks, for the screen checks.
#pragma once

#include "support/screen_grid.h"
#include "support/terminal/terminal_session.h"

namespace quorven::terminal {

// A terminal cell as the DOS look it shows:
//
// - 16-colour terminals (xterm-256color): the colour numbers 0-15 are the DOS
//   colours in the terminal's order (red and blue, brown and cyan swapped).
// - 8-colour terminals (xterm, screen, linux): bright text comes as bold on its
//   dark colour, so bold on a colour 0-7 counts as that colour + 8.
// - Monochrome terminals (vt100): only the default colours, grey on black;
//   bold shows as bright white (15) and reverse video as black on grey (0 on 7).
//   The program's own colours cannot be told from that, so tests of such a
//   terminal check Bold and Reverse on the cells themselves.
//
// On every type the default text colour is 7 and the default background 0;
// reverse video swaps text and background before bold brightens the text.
// Colours beyond the 16 (the rest of a 256-colour palette, true colours) come
// out as -1, which no expected look has.
testing::Look DosLookOf(const ScreenCell& cell);

// Every cell as its glyph and DOS look, and the cursor; the grid has the
// session's present size.
testing::ScreenGrid GridOf(const TerminalSession& session);

}  // namespace quorven::terminal
