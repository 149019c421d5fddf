// The glyphs drawn where the locale is not UTF-8: line drawing for the single
// box lines, ASCII for the rest, and never a byte outside printable ASCII.
#include "console/glyph_fallback.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace quorven {
namespace {

TEST(NarrowGlyph, EveryCodeHasPrintableAsciiAndAKnownLineDrawingLetter) {
  // The letters of the VT100 alternate set that curses names with ACS_.
  const std::string acs_letters = "+,-.0`afghijklmnopqrstuvwxyz{|}~";
  for (int code = 0; code < 256; ++code) {
    NarrowGlyph glyph = NarrowGlyphOf(static_cast<unsigned char>(code));
    EXPECT_GE(glyph.Ascii, ' ') << code;
    EXPECT_LE(glyph.Ascii, '~') << code;
    if (glyph.Acs != 0) {
      EXPECT_NE(acs_letters.find(glyph.Acs), std::string::npos) << code;
    }
    if (code >= 0x20 && code <= 0x7E) {
      EXPECT_EQ(glyph.Ascii, static_cast<char>(code));
      EXPECT_EQ(glyph.Acs, 0) << code;
    }
  }
}

TEST(NarrowGlyph, BoxLinesOfTheScreens) {
  struct Case {
    unsigned char Code;
    char Acs;
    char Ascii;
  };
  const Case cases[] = {
      {0xC4, 'q', '-'},                                                        // the separator rule, single horizontal
      {0xB3, 'x', '|'},                                                        // single vertical
      {0xDA, 'l', '+'}, {0xBF, 'k', '+'}, {0xC0, 'm', '+'}, {0xD9, 'j', '+'},  // single corners
      {0xC3, 't', '+'}, {0xB4, 'u', '+'}, {0xC2, 'w', '+'}, {0xC1, 'v', '+'},
      {0xC5, 'n', '+'}, {0xCD, 0, '='},  // double horizontal: no line drawing of that weight
      {0xBA, 0, '|'},                    // double vertical
      {0xB5, 0, '+'},   {0xC6, 0, '+'},  // the title boxes' joints with the double line
      {0xC9, 0, '+'},   {0xCE, 0, '+'},   {0xDB, '0', '#'}, {0xB1, 'a', '#'},  // block and shade
      {0x00, 0, ' '},   {0xFF, 0, ' '},                                        // blanks stay blank
      {0x82, 0, 'e'},                                                          // an accented letter keeps its letter
      {0x1B, ',', '<'},                                                        // the left arrow, never an Esc byte
  };
  for (const Case& c : cases) {
    NarrowGlyph glyph = NarrowGlyphOf(c.Code);
    EXPECT_EQ(glyph.Acs, c.Acs) << int(c.Code);
    EXPECT_EQ(glyph.Ascii, c.Ascii) << int(c.Code);
  }
}

TEST(LocaleIsUtf8, FollowsTheCharacterTypeLocale) {
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_FALSE(LocaleIsUtf8());
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
    EXPECT_TRUE(LocaleIsUtf8());
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace quorven
