// How each code page 437 glyph is drawn on a terminal whose locale is not UTF-8:
// the terminal's own line drawing where it has the shape, plain ASCII otherwise.
#pragma once

namespace quorven {

struct NarrowGlyph {
  // The terminal's line-drawing character, named by its letter in the VT100
  // alternate set (the index curses's ACS_ names use: 'q' is ACS_HLINE); 0 for
  // a glyph the line drawing has no shape for.
  char Acs = 0;
  // Printable ASCII (32-126): what is drawn without line drawing, and what the
  // last screen left for the shell shows.
  char Ascii = '?';
  bool operator==(const NarrowGlyph&) const = default;
};

NarrowGlyph NarrowGlyphOf(unsigned char code);

// True when the current C locale (LC_CTYPE) encodes text as UTF-8.
bool LocaleIsUtf8();

}  // namespace quorven
