// How a shop file's bytes become code page 437: the byte order mark, UTF-8
// files stored as code page 437 codes with stand-ins, and every other file kept
// byte for byte.
#include "catalogue/shop_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorven {
namespace {

TEST(ShopText, Utf8BeyondAsciiBecomesCodePage437AndAnythingElseStaysByteForByte) {
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
    bool from_utf8;
  } cases[] = {
      {"UTF-8", "Caf\xC3\xA9=\xC2\xBD\r\n\xE2\x94\x80", "Caf\x82=\xAB\r\n\xC4", true},
      {"byte order mark, ASCII",
       "\xEF\xBB\xBF"
       "COLOUR=10\r\n",
       "COLOUR=10\r\n", false},
      {"byte order mark, UTF-8",
       "\xEF\xBB\xBF"
       "Caf\xC3\xA9",
       "Caf\x82", true},
      {"byte order mark, code page 437",
       "\xEF\xBB\xBF"
       "Caf\x82",
       "Caf\x82", false},
      {"only the first mark",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "A",
       "?A", true},
      {"a mark later on is no mark", "A\xEF\xBB\xBF", "A?", true},
      {"code page 437", "Caf\x82 \xC4\xC4\xC4 \xAB lb", "Caf\x82 \xC4\xC4\xC4 \xAB lb", false},
      {"one byte that is no UTF-8 keeps the whole file", "Caf\xC3\xA9 \x82", "Caf\xC3\xA9 \x82", false},
      {"box drawing that happens to be UTF-8 elsewhere", "\xC4\x80\xC4", "\xC4\x80\xC4", false},
      {"every byte", every_byte, every_byte, false},
      {"ASCII alone", "Rope=1\r\n\x1A", "Rope=1\r\n\x1A", false},
      {"empty", "", "", false},
  };
  for (const Case& c : cases) {
    ShopText text = DecodeShopText(c.bytes);
    EXPECT_EQ(text.Text, c.text) << c.what;
    EXPECT_EQ(text.FromUtf8, c.from_utf8) << c.what;
  }
}

TEST(ShopText, CharactersCodePage437LacksBecomeStandInsWhereTheyStand) {
  // An em dash, curly quotes, an ellipsis, a letter without its accent, a
  // ligature, a picture that code page 437 keeps for a control code (→ is Ctrl-Z
  // there), and an emoji.
  ShopText text = DecodeShopText(
      "Sword \xE2\x80\x94 \xE2\x80\x9Csharp\xE2\x80\x9D\xE2\x80\xA6 \xC3\xA3\xC5\x92\r\n\xE2\x86\x92\xF0\x9F\x98\x80");
  EXPECT_TRUE(text.FromUtf8);
  EXPECT_EQ(text.Text, "Sword - \"sharp\"... aOE\r\n??");
  struct Expected {
    size_t position;
    char32_t character;
    std::string stand_in;
  } expected[] = {{6, U'\u2014', "-"},  {8, U'\u201C', "\""},  {14, U'\u201D', "\""}, {15, U'\u2026', "..."},
                  {19, U'\u00E3', "a"}, {20, U'\u0152', "OE"}, {24, U'\u2192', "?"},  {25, U'\U0001F600', "?"}};
  ASSERT_EQ(text.StandIns.size(), std::size(expected));
  for (size_t k = 0; k < text.StandIns.size(); ++k) {
    EXPECT_EQ(text.StandIns[k].Position, expected[k].position) << k;
    EXPECT_EQ(text.StandIns[k].Character, expected[k].character) << k;
    EXPECT_EQ(text.StandIns[k].Text, expected[k].stand_in) << k;
    EXPECT_EQ(text.Text.substr(text.StandIns[k].Position, expected[k].stand_in.size()), expected[k].stand_in) << k;
  }
}

TEST(ShopText, StandInTable) {
  struct Case {
    char32_t character;
    std::string stand_in;
  } cases[] = {
      {U'\u2013', "-"}, {U'\u2212', "-"},   {U'\u2018', "'"},  {U'\u2019', "'"}, {U'\u201E', "\""}, {U'\u2009', " "},
      {U'\u00C0', "A"}, {U'\u00CA', "E"},   {U'\u00D8', "O"},  {U'\u00F5', "o"}, {U'\u00FD', "y"},  {U'\u00DE', "Th"},
      {U'\u0107', "c"}, {U'\u0141', "L"},   {U'\u0161', "s"},  {U'\u017E', "z"}, {U'\u017F', "s"},  {U'\u0133', "ij"},
      {U'\u00D7', "x"}, {U'\u00BE', "3/4"}, {U'\u2122', "TM"}, {U'\u20AC', "?"}, {U'\u0416', "?"},  {U'\u263A', "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(StandInFor(c.character), c.stand_in) << static_cast<unsigned>(c.character);
  // No stand-in splits a line or a field differently from the character it stands for.
  for (char32_t c = 0x80; c < 0x3100; ++c) {
    std::string stand_in = StandInFor(c);
    EXPECT_EQ(stand_in.find_first_of(",=^\r\n\x1A"), std::string::npos) << static_cast<unsigned>(c);
  }
}

TEST(ShopText, Utf8FormGivesBackTheNamesAFileSystemHolds) {
  EXPECT_EQ(Utf8FormOf("Caf\x82.DAT"), "Caf\xC3\xA9.DAT");
  EXPECT_EQ(Utf8FormOf("SHOPS\\\xC4\xC4.DAT"), "SHOPS\\\xE2\x94\x80\xE2\x94\x80.DAT");
  EXPECT_EQ(Utf8FormOf("A\tB"), "A\tB");  // ASCII stays as it is, controls too
}

}  // namespace
}  // namespace quorven
