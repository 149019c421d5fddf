// How a console cell looks on a terminal of a given colour capability, and the
// last screen in the terminal's own codes for the shell at the end of the run.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/glyph_fallback.h"

namespace quorven {

enum class ColorMode {
  Colors16,    // 16 colours: every DOS colour as itself
  Colors8,     // 8 colours: the bright ones as bold
  Monochrome,  // no colour: a non-black background as reverse video
};

// Colour pairs the mode needs, numbered from 0 (pair 0 is black on black).
int PairCount(ColorMode mode);

// A DOS colour number (0-15) as the terminal's colour number: the two orders
// differ in blue/red and cyan/brown; the bright ones are 8 above.
int TerminalColor(int dos_color);
// A terminal colour number (0-15) as the DOS colour number it shows.
int DosColor(int terminal_color);

struct CellLook {
  char32_t Glyph = U' ';
  NarrowGlyph Narrow{0, ' '};  // the same glyph where the locale is not UTF-8
  // Small, as a frame is 2,000 of them compared and copied at every change.
  int8_t Foreground = 7;  // terminal colour numbers, as TerminalColor gives them
  int8_t Background = 0;
  int8_t Pair = 0;  // the colour pair that shows them (at most 127)
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
  bool operator==(const CellLook&) const = default;
};
// Its fields fill it without padding, so two are equal exactly when their bytes are.
static_assert(sizeof(CellLook) == 12);

// The same as ==, as one comparison of bytes, for the loops over a frame's cells.
inline bool SameLook(const CellLook& a, const CellLook& b) { return std::memcmp(&a, &b, sizeof(CellLook)) == 0; }

CellLook LookOf(const Cell& cell, ColorMode mode);

// Appends the cell's glyph as the terminal is sent it: UTF-8, or its ASCII
// stand-in outside a UTF-8 locale.
inline void AppendGlyph(std::string& out, const CellLook& look, bool utf8) {
  if (!utf8)
    out += look.Narrow.Ascii;
  else if (look.Glyph < 0x80)
    out += static_cast<char>(look.Glyph);
  else
    AppendUtf8(out, look.Glyph);
}

// The colour pair of a DOS text colour (0-15) on a background (0-7).
int PairOf(int dos_color, int dos_background, ColorMode mode);

// The terminal's own codes, as its description gives them; each is empty where
// the terminal has none.
struct TerminalCodes {
  std::string Clear;   // the whole screen blank, the cursor at the top left
  std::string Normal;  // every attribute off and the default colours
  std::string Bold;
  std::string Blink;
  std::string Reverse;
  std::array<std::string, 16> Foreground;  // by terminal colour number
  std::array<std::string, 8> Background;
  // The cursor to (row, column), both from 1; not set without cursor addressing.
  std::function<std::string(int row, int column)> MoveTo;
  // So many cells from the cursor blank in the current background, the cursor
  // staying; not set where the terminal lacks that or erases otherwise (bce).
  std::function<std::string(int count)> EraseCharacters;
  // The cursor to the start of the next row (cr, then cud1); empty where the
  // terminal lacks either.
  std::string NextLine;
};

// The codes that set a look from scratch; what the terminal lacks is left out.
std::string LookCodes(const CellLook& look, ColorMode mode, const TerminalCodes& codes);

// The console drawn again on the terminal's normal screen in its own codes,
// clipped to its size, with the cursor left where the console has it and the
// attributes reset. Without cursor addressing the rows are written as lines
// from wherever the shell's cursor stands, down to the console's cursor, with
// no trailing blanks. Without utf8 every glyph is its ASCII stand-in.
std::string LastScreenText(const Console& console, ColorMode mode, int lines, int columns, bool utf8,
                           const TerminalCodes& codes);

}  // namespace quorven
