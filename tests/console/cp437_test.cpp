// The code page 437 glyph table, the way back from a glyph to its code, and
// the UTF-8 forms of glyphs.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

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

TEST(Cp437, NoCodeShowsAsAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = Cp437Glyph(static_cast<unsigned char>(code));
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << code;
  }
}

TEST(Cp437, EveryGlyphLeadsBackToItsCode) {
  for (int code = 1; code < 256; ++code) {
    if (code == 0x20) continue;
    std::optional<unsigned char> back = Cp437Code(Cp437Glyph(static_cast<unsigned char>(code)));
    ASSERT_TRUE(back) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_EQ(Cp437Code(U' '), 0x20);  // never the blank that code 0 shows
  EXPECT_EQ(Cp437Code(U'\r'), '\r');
  for (char32_t missing : {U'\u00C0', U'\u2014', U'\u20AC', U'\U0001F600', U'\uFEFF'})
    EXPECT_FALSE(Cp437Code(missing)) << static_cast<unsigned>(missing);
}

TEST(Utf8, DecodesWellFormedCharactersOnly) {
  struct Case {
    std::string bytes;
    bool decoded;
    char32_t character;
    size_t length;
  } cases[] = {
      {"A", true, U'A', 1},
      {"\xC3\xA9", true, U'\u00E9', 2},
      {"\xE2\x94\x80", true, U'\u2500', 3},
      {"\xF0\x9F\x98\x80", true, U'\U0001F600', 4},
      {"\xF4\x8F\xBF\xBF", true, U'\U0010FFFF', 4},
      {"\x82", false, 0, 0},              // a continuation byte alone, as code page 437 writes é
      {"\xC3", false, 0, 0},              // cut short
      {"\xC3(", false, 0, 0},             // no continuation byte
      {"\xC0\xAF", false, 0, 0},          // overlong
      {"\xE0\x80\xAF", false, 0, 0},      // overlong
      {"\xED\xA0\x80", false, 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", false, 0, 0},  // beyond U+10FFFF
      {"\xFF", false, 0, 0},
  };
  for (const Case& c : cases) {
    size_t position = 0;
    char32_t character = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes, position, character), c.decoded) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(position, c.length) << ::testing::PrintToString(c.bytes);
    if (c.decoded) {
      EXPECT_EQ(character, c.character) << ::testing::PrintToString(c.bytes);
    }
  }
}

// The length a lead byte announces, at each edge of its range.
TEST(Utf8, SequenceLengthOfEveryKindOfByte) {
  struct Case {
    unsigned char byte;
    size_t length;
  } cases[] = {
      {0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
      {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8SequenceLength(c.byte), c.length) << static_cast<unsigned>(c.byte);
}

// How far bytes agree with one character: a character cut short is told from
// a broken one by where the agreement stops.
TEST(Utf8, CharacterStartStopsWhereTheBytesCeaseToAgree) {
  const std::pair<std::string, size_t> cases[] = {
      {"", 0},
      {"A", 1},
      {"\x82", 0},
      {"\xC0\xAF", 0},
      {"\xC3", 1},
      {"\xC3\xA9", 2},
      {"\xE2\x94", 2},
      {"\xE2\x94"
       "5",
       2},
      {"\xE0\x80", 1},
      {"\xE0\xA0\x80", 3},
      {"\xED\xA0", 1},
      {"\xED\x9F\xBF", 3},
      {"\xF0\x8F", 1},
      {"\xF4\x90", 1},
      {"\xF4\x8F\xBF\xBF", 4},
      {"\xF0\x9F\x98"
       "A",
       3},
  };
  for (const auto& [bytes, begun] : cases)
    EXPECT_EQ(Utf8CharacterStart(bytes), begun) << ::testing::PrintToString(bytes);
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
      // character, an overlong form and a surrogate: a '?' for each byte read.
      {"\xe2\x82\xac|\x80|\xe2\x94|\xc0\xaf|\xed\xa0\x80", "?|?|??|??|???"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace quorven
