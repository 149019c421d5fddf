// The fallback table for glyphs a non-UTF-8 locale cannot encode: one entry per
// code page 437 glyph outside printable ASCII, with its line-drawing letter
// where the terminal's alternate set has the shape and an ASCII stand-in.
#include "console/glyph_fallback.h"

#include <langinfo.h>

#include <array>
#include <cstring>

namespace quorven {
namespace {

struct Entry {
  unsigned char Code;
  NarrowGlyph Glyph;
};

// Single lines have the terminal's line drawing; double and mixed lines have
// none, so they keep their weight in ASCII ('=' and '+') rather than turn into
// single lines next to double ones.
// clang-format off
constexpr Entry kFallbacks[] = {
    {0x00, {0, ' '}},     // blank
    {0x01, {0, 'o'}},     // white smiling face
    {0x02, {0, 'o'}},     // black smiling face
    {0x03, {0, '?'}},     // heart
    {0x04, {'`', '*'}},   // diamond
    {0x05, {0, '?'}},     // club
    {0x06, {0, '?'}},     // spade
    {0x07, {'~', '*'}},   // bullet
    {0x08, {0, '#'}},     // inverse bullet
    {0x09, {0, 'o'}},     // circle
    {0x0A, {0, '#'}},     // inverse circle
    {0x0B, {0, '?'}},     // male sign
    {0x0C, {0, '?'}},     // female sign
    {0x0D, {0, '?'}},     // eighth note
    {0x0E, {0, '?'}},     // beamed eighth notes
    {0x0F, {0, '*'}},     // sun
    {0x10, {'+', '>'}},   // right-pointing pointer
    {0x11, {',', '<'}},   // left-pointing pointer
    {0x12, {0, '|'}},     // up down arrow
    {0x13, {0, '!'}},     // double exclamation mark
    {0x14, {0, '?'}},     // pilcrow
    {0x15, {0, '?'}},     // section sign
    {0x16, {0, '#'}},     // black rectangle
    {0x17, {0, '|'}},     // up down arrow with base
    {0x18, {'-', '^'}},   // up arrow
    {0x19, {'.', 'v'}},   // down arrow
    {0x1A, {'+', '>'}},   // right arrow
    {0x1B, {',', '<'}},   // left arrow
    {0x1C, {'m', '+'}},   // right angle
    {0x1D, {0, '-'}},     // left right arrow
    {0x1E, {'-', '^'}},   // up-pointing triangle
    {0x1F, {'.', 'v'}},   // down-pointing triangle
    {0x7F, {0, '?'}},     // house
    {0x80, {0, 'C'}},     // C cedilla
    {0x81, {0, 'u'}},     // u diaeresis
    {0x82, {0, 'e'}},     // e acute
    {0x83, {0, 'a'}},     // a circumflex
    {0x84, {0, 'a'}},     // a diaeresis
    {0x85, {0, 'a'}},     // a grave
    {0x86, {0, 'a'}},     // a ring
    {0x87, {0, 'c'}},     // c cedilla
    {0x88, {0, 'e'}},     // e circumflex
    {0x89, {0, 'e'}},     // e diaeresis
    {0x8A, {0, 'e'}},     // e grave
    {0x8B, {0, 'i'}},     // i diaeresis
    {0x8C, {0, 'i'}},     // i circumflex
    {0x8D, {0, 'i'}},     // i grave
    {0x8E, {0, 'A'}},     // A diaeresis
    {0x8F, {0, 'A'}},     // A ring
    {0x90, {0, 'E'}},     // E acute
    {0x91, {0, 'a'}},     // ae
    {0x92, {0, 'A'}},     // AE
    {0x93, {0, 'o'}},     // o circumflex
    {0x94, {0, 'o'}},     // o diaeresis
    {0x95, {0, 'o'}},     // o grave
    {0x96, {0, 'u'}},     // u circumflex
    {0x97, {0, 'u'}},     // u grave
    {0x98, {0, 'y'}},     // y diaeresis
    {0x99, {0, 'O'}},     // O diaeresis
    {0x9A, {0, 'U'}},     // U diaeresis
    {0x9B, {0, 'c'}},     // cent sign
    {0x9C, {'}', 'L'}},   // pound sign
    {0x9D, {0, 'Y'}},     // yen sign
    {0x9E, {0, 'P'}},     // peseta sign
    {0x9F, {0, 'f'}},     // f with hook
    {0xA0, {0, 'a'}},     // a acute
    {0xA1, {0, 'i'}},     // i acute
    {0xA2, {0, 'o'}},     // o acute
    {0xA3, {0, 'u'}},     // u acute
    {0xA4, {0, 'n'}},     // n tilde
    {0xA5, {0, 'N'}},     // N tilde
    {0xA6, {0, 'a'}},     // feminine ordinal
    {0xA7, {0, 'o'}},     // masculine ordinal
    {0xA8, {0, '?'}},     // inverted question mark
    {0xA9, {0, '-'}},     // reversed not sign
    {0xAA, {0, '-'}},     // not sign
    {0xAB, {0, '?'}},     // one half
    {0xAC, {0, '?'}},     // one quarter
    {0xAD, {0, '!'}},     // inverted exclamation mark
    {0xAE, {0, '<'}},     // left guillemet
    {0xAF, {0, '>'}},     // right guillemet
    {0xB0, {'h', '#'}},   // light shade
    {0xB1, {'a', '#'}},   // medium shade
    {0xB2, {'a', '#'}},   // dark shade
    {0xB3, {'x', '|'}},   // single vertical
    {0xB4, {'u', '+'}},   // single vertical and left
    {0xB5, {0, '+'}},     // single vertical, double left
    {0xB6, {0, '+'}},     // double vertical, single left
    {0xB7, {0, '+'}},     // double down, single left
    {0xB8, {0, '+'}},     // single down, double left
    {0xB9, {0, '+'}},     // double vertical and left
    {0xBA, {0, '|'}},     // double vertical
    {0xBB, {0, '+'}},     // double down and left
    {0xBC, {0, '+'}},     // double up and left
    {0xBD, {0, '+'}},     // double up, single left
    {0xBE, {0, '+'}},     // single up, double left
    {0xBF, {'k', '+'}},   // single down and left
    {0xC0, {'m', '+'}},   // single up and right
    {0xC1, {'v', '+'}},   // single up and horizontal
    {0xC2, {'w', '+'}},   // single down and horizontal
    {0xC3, {'t', '+'}},   // single vertical and right
    {0xC4, {'q', '-'}},   // single horizontal
    {0xC5, {'n', '+'}},   // single vertical and horizontal
    {0xC6, {0, '+'}},     // single vertical, double right
    {0xC7, {0, '+'}},     // double vertical, single right
    {0xC8, {0, '+'}},     // double up and right
    {0xC9, {0, '+'}},     // double down and right
    {0xCA, {0, '+'}},     // double up and horizontal
    {0xCB, {0, '+'}},     // double down and horizontal
    {0xCC, {0, '+'}},     // double vertical and right
    {0xCD, {0, '='}},     // double horizontal
    {0xCE, {0, '+'}},     // double vertical and horizontal
    {0xCF, {0, '+'}},     // single up, double horizontal
    {0xD0, {0, '+'}},     // double up, single horizontal
    {0xD1, {0, '+'}},     // single down, double horizontal
    {0xD2, {0, '+'}},     // double down, single horizontal
    {0xD3, {0, '+'}},     // double up, single right
    {0xD4, {0, '+'}},     // single up, double right
    {0xD5, {0, '+'}},     // single down, double right
    {0xD6, {0, '+'}},     // double down, single right
    {0xD7, {0, '+'}},     // double vertical, single horizontal
    {0xD8, {0, '+'}},     // single vertical, double horizontal
    {0xD9, {'j', '+'}},   // single up and left
    {0xDA, {'l', '+'}},   // single down and right
    {0xDB, {'0', '#'}},   // full block
    {0xDC, {0, '#'}},     // lower half block
    {0xDD, {0, '#'}},     // left half block
    {0xDE, {0, '#'}},     // right half block
    {0xDF, {0, '#'}},     // upper half block
    {0xE0, {0, 'a'}},     // alpha
    {0xE1, {0, 'B'}},     // sharp s, beta
    {0xE2, {0, 'G'}},     // Gamma
    {0xE3, {'{', 'p'}},   // pi
    {0xE4, {0, 'S'}},     // Sigma
    {0xE5, {0, 's'}},     // sigma
    {0xE6, {0, 'u'}},     // micro sign
    {0xE7, {0, 't'}},     // tau
    {0xE8, {0, 'F'}},     // Phi
    {0xE9, {0, 'O'}},     // Theta
    {0xEA, {0, 'O'}},     // Omega
    {0xEB, {0, 'd'}},     // delta
    {0xEC, {0, '?'}},     // infinity
    {0xED, {0, 'f'}},     // phi
    {0xEE, {0, 'e'}},     // epsilon
    {0xEF, {0, 'n'}},     // intersection
    {0xF0, {0, '='}},     // identical to
    {0xF1, {'g', '+'}},   // plus-minus sign
    {0xF2, {'z', '>'}},   // greater-than or equal to
    {0xF3, {'y', '<'}},   // less-than or equal to
    {0xF4, {0, '?'}},     // top half integral
    {0xF5, {0, '?'}},     // bottom half integral
    {0xF6, {0, '/'}},     // division sign
    {0xF7, {0, '~'}},     // almost equal to
    {0xF8, {'f', 'o'}},   // degree sign
    {0xF9, {'~', '.'}},   // bullet operator
    {0xFA, {0, '.'}},     // middle dot
    {0xFB, {0, '?'}},     // square root
    {0xFC, {0, 'n'}},     // superscript n
    {0xFD, {0, '2'}},     // superscript two
    {0xFE, {0, '#'}},     // black square
    {0xFF, {0, ' '}},     // no-break space
};
// clang-format on

// Every code outside printable ASCII has its entry, once, in code order.
constexpr bool CoversEveryCode() {
  int expected = 0x00;
  for (const Entry& entry : kFallbacks) {
    if (entry.Code != expected) return false;
    expected = expected == 0x1F ? 0x7F : expected + 1;
  }
  return expected == 0x100;
}
static_assert(CoversEveryCode());

constexpr std::array<NarrowGlyph, 256> BuildTable() {
  std::array<NarrowGlyph, 256> table{};
  for (int code = 0x20; code <= 0x7E; ++code) table[static_cast<size_t>(code)] = {0, static_cast<char>(code)};
  for (const Entry& entry : kFallbacks) table[entry.Code] = entry.Glyph;
  return table;
}

constexpr std::array<NarrowGlyph, 256> kTable = BuildTable();

}  // namespace

NarrowGlyph NarrowGlyphOf(unsigned char code) { return kTable[code]; }

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace quorven
