// The code page 437 glyph table.
#include "console/cp437.h"

#include <gtest/gtest.h>

namespace quorven {
namespace {

TEST(Cp437, GlyphsAcrossTheTable) {
  struct Case {
    unsigned char code;
    char32_t glyph;
  } cases[] = {{0x01, 0x263A}, {0x0D, 0x266A}, {0x1B, 0x2190}, {0x1F, 0x25BC}, {0x41, 'A'},    {0x7E, '~'},
               {0x7F, 0x2302}, {0x80, 0x00C7}, {0x9F, 0x0192}, {0xB0, 0x2591}, {0xB5, 0x2561}, {0xC4, 0x2500},
               {0xC6, 0x255E}, {0xCD, 0x2550}, {0xDA, 0x250C}, {0xE0, 0x03B1}, {0xFE, 0x25A0}, {0xFF, 0x00A0}};
  for (const Case& c : cases) EXPECT_EQ(Cp437Glyph(c.code), c.glyph) << int(c.code);
}

TEST(Cp437, NoControlCodeSurvivesConversion) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string utf8 = Cp437ToUtf8(all);
  for (unsigned char byte : utf8) EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << int(byte);
}

TEST(Cp437, EveryGlyphLeadsBackToItsCode) {
  for (int code = 1; code < 256; ++code) EXPECT_EQ(Cp437Code(Cp437Glyph(static_cast<unsigned char>(code))), code);
  EXPECT_EQ(Cp437Code(U' '), 0x20);               // not 0x00, which shows a blank too
  EXPECT_EQ(Cp437Code(U'\u20AC'), std::nullopt);  // the euro sign is not in the code page
}

TEST(Cp437, TextFromOutsideShowsGlyphByGlyph) {
  struct Case {
    std::string utf8;
    std::string cp437;
  } cases[] = {
      {"Caf\xc3\xa9 \xe2\x94\x80 \xce\xa9", "Caf\x82 \xc4 \xea"},
      // Control characters keep their number, so their pictures show.
      {"a\tb\x1b[2J\x7f", "a\tb\x1b[2J\x7f"},
      // No glyph in the code page, a stray continuation byte, a cut-off
      // character, an overlong form and a surrogate: one '?' each.
      {"\xe2\x82\xac|\x80|\xe2\x94|\xc0\xaf|\xed\xa0\x80", "?|?|??|??|???"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace quorven
