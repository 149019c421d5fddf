// The purse's text: what the writer writes, what the reader refuses and on
// which line, and floats and code page 437 texts that come back exactly.
#include "purse/purse_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace quorven {
namespace {

const std::string kHead = "QUORVEN PURSE 1\nmoney 490\nconverter no\n";

TEST(PurseText, WritesEachRecordOnALineAsTheFormatSays) {
  // Blanks in the title and a comma in the item name stay as they are, because the TAB alone parts
  // the two texts.
  PurseContents contents{12.3f, true, {{2, 1, "Weapons", "Axe, battle"}, {0.5f, 10, "Herbs and Remedies", "Sage"}}};
  EXPECT_EQ(WritePurseText(contents),
            "QUORVEN PURSE 1\n"
            "money 12.3\n"
            "converter yes\n"
            "purchase 2 1 Weapons\tAxe, battle\n"
            "purchase 0.5 10 Herbs and Remedies\tSage\n");
  // A default purse still gets its money and converter lines, since the reader refuses a text
  // without either of them.
  EXPECT_EQ(WritePurseText({}), "QUORVEN PURSE 1\nmoney 0\nconverter no\n");
}

TEST(PurseText, ReadsBackWhatItWrote) {
  // The second record is the edge case: a negative quantity with an empty title and an empty name.
  // Its line ends in a blank and the TAB, so trimming trailing blanks here would break the record.
  const std::string text = kHead + "purchase 2 1 Weapons\tAxe, battle\npurchase -1 3 \t\n";
  const PurseText read = ReadPurseText(text);
  ASSERT_TRUE(read.Read()) << read.ProblemLine << ": " << read.Problem;
  EXPECT_EQ(read.Contents, (PurseContents{490, false, {{2, 1, "Weapons", "Axe, battle"}, {-1, 3, "", ""}}}));
  // Equal contents could hide a change in spelling, so the text written again must match the text
  // read byte for byte.
  EXPECT_EQ(WritePurseText(read.Contents), text);
}

// Each byte is written as the glyph the console shows for it, byte 9 as a
// circle, so no TAB or line end can come from a text; byte 0, blank like the
// space, as the symbol for null.
TEST(PurseText, EveryCodePage437ByteComesBackAsItself) {
  std::string all;
  // The counter is an int because it has to reach 256 to end the loop, which an 8-bit type could
  // not hold.
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  // The title holds each byte once, the name the whole set twice with a space between, 513 bytes.
  // In the middle of the name byte 255, the space and byte 0 stand side by side, three blanks that
  // must not be taken for one another.
  const PurseContents contents{1, false, {{1, 1, all, all + " " + all}}};
  const std::string text = WritePurseText(contents);
  // The title begins with bytes 0 and 1, so their two glyphs must follow the category number and
  // its blank directly.
  EXPECT_NE(text.find("purchase 1 1 \xE2\x90\x80\xE2\x98\xBA"), std::string::npos);  // U+2400, then U+263A
  EXPECT_NE(text.find("\xE2\x97\x8B"), std::string::npos);                           // byte 9 as U+25CB
  // Byte 13 is in both texts as well. It too has to leave as a glyph, because a raw CR before a
  // line end makes the reader refuse the line.
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const PurseText read = ReadPurseText(text);
  ASSERT_TRUE(read.Read()) << read.ProblemLine << ": " << read.Problem;
  EXPECT_EQ(read.Contents, contents);
}

// Comparing floats with == calls 0 and -0 equal, although their texts differ. Comparing the bits
// tells them apart.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Shortest means fewest characters, which decides between plain digits and an exponent: 100000
// becomes "1e+05", five characters against six, while 123456 stays plain because an exponent would
// only lengthen it.
TEST(PurseText, AwkwardFloatsComeBackBitForBitAndAsTheShortestText) {
  const struct {
    float Value;
    const char* Text;
  } kFloats[] = {
      {0.1f, "0.1"},
      {1e-30f, "1e-30"},
      {-0.0f, "-0"},
      {16777217.0f, "16777216"},  // held as 2^24, the float nearest
      {16777215.0f, "16777215"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::lowest(), "-3.4028235e+38"},
      {std::numeric_limits<float>::min(), "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {1.4e-40f, "1.4e-40"},
      {0.7f, "0.7"},
      {12.34f, "12.34"},
      {1e20f, "1e+20"},
      {-7.0f, "-7"},
      {99999.0f, "99999"},
      {100000.0f, "1e+05"},
      {-100000.0f, "-1e+05"},
      {123456.0f, "123456"},
      {1234567.0f, "1234567"},
      {0.0f, "0"},
  };
  for (const auto& [value, written] : kFloats) {
    SCOPED_TRACE(written);
    // The same value serves as money and as quantity, so one pass covers both float fields of the
    // format.
    const PurseContents contents{value, false, {{value, 1, "T", "N"}}};
    const std::string text = WritePurseText(contents);
    EXPECT_EQ(text,
              "QUORVEN PURSE 1\nmoney " + std::string(written) + "\nconverter no\npurchase " + written + " 1 T\tN\n");
    const PurseText read = ReadPurseText(text);
    ASSERT_TRUE(read.Read()) << read.Problem;
    EXPECT_EQ(Bits(read.Contents.Funds), Bits(value));
    // With at(0) a purchase that went missing throws and fails the test, where [0] on an empty
    // list would be undefined.
    EXPECT_EQ(Bits(read.Contents.Purchases.at(0).Quantity), Bits(value));
    EXPECT_EQ(WritePurseText(read.Contents), text);
  }
}

// A number need not be the shortest form to be read, only a whole number.
TEST(PurseText, ReadsAnyDecimalThatParsesWhole) {
  // None of these is how the writer would put it: 0490.50 reads as 490.5, 2e0 as 2 and 01 as 1.
  const PurseText read = ReadPurseText("QUORVEN PURSE 1\nmoney 0490.50\nconverter yes\npurchase 2e0 01 A\tB\n");
  ASSERT_TRUE(read.Read()) << read.Problem;
  EXPECT_EQ(read.Contents, (PurseContents{490.5f, true, {{2, 1, "A", "B"}}}));
  // Whole numbers of every length read as the float nearest, -0 as itself.
  for (const char* whole : {"-0", "0000000", "9999999", "16777217", "123456789", "-12345678"}) {
    SCOPED_TRACE(whole);
    const PurseText number = ReadPurseText("QUORVEN PURSE 1\nmoney " + std::string(whole) + "\nconverter no\n");
    ASSERT_TRUE(number.Read()) << number.Problem;
    // The reference is std::stof, compared by bits so that "-0" must keep its sign. Two of the
    // numbers need rounding: 16777217 lies midway between two floats and goes to 16777216, and
    // 123456789 becomes 123456792.
    EXPECT_EQ(Bits(number.Contents.Funds), Bits(std::stof(whole)));
  }
}

// Item names count from 0, so the last of 1500 lines is "Item 1499". Each line is a valid record,
// which lets a test append a bad one and know its line: three of the head, plus count, plus one.
std::string Purchases(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "purchase 1 1 Gear\tItem " + std::to_string(i) + "\n";
  return lines;
}

TEST(PurseText, ReadsAFullListOf1500Purchases) {
  const PurseText read = ReadPurseText(kHead + Purchases(1500));
  ASSERT_TRUE(read.Read()) << read.Problem;
  EXPECT_EQ(read.Contents.Purchases.size(), 1500u);
  EXPECT_EQ(read.Contents.Purchases.back().ItemName, "Item 1499");
}

TEST(PurseText, RefusesWhatTheWriterWouldNotWriteOnItsLine) {
  const struct {
    const char* Case;
    std::string Text;
    int Line;
    // Some entries give only part of the message, which is why the check below searches for it
    // instead of comparing the whole.
    const char* Problem;
  } kBad[] = {
      {"empty", "", 1, "the file is empty: not a QUORVEN purse"},
      {"another file", "COLOUR=10\r\n", 1, "not a QUORVEN purse: the first line is not \"QUORVEN PURSE 1\""},
      {"a byte order mark", "\xEF\xBB\xBFQUORVEN PURSE 1\n", 1, "not a QUORVEN purse"},
      {"a newer version", "QUORVEN PURSE 2\nmoney 1\n", 1,
       "a purse of a newer format version (\"2\"); this QUORVEN reads version 1"},
      {"a version beyond any number", "QUORVEN PURSE 99999999999999999999999\n", 1, "a newer format version"},
      {"no version", "QUORVEN PURSE \n", 1, "not a QUORVEN purse"},
      {"cut after the first line", "QUORVEN PURSE 1\n", 2, "the \"money\" line is missing: the file ends before it"},
      {"cut mid-line", "QUORVEN PURSE 1\nmoney 490\nconverter no\npurchase 2 1 Weap", 4,
       "the line is cut short: the file does not end with a line end"},
      {"no last line end", "QUORVEN PURSE 1\nmoney 490\nconverter no", 3, "the line is cut short"},
      {"a missing converter line", "QUORVEN PURSE 1\nmoney 490\n", 3, "the \"converter\" line is missing"},
      {"a purchase before the converter", "QUORVEN PURSE 1\nmoney 490\npurchase 1 1 A\tB\n", 3,
       "the \"converter\" line is missing: it comes after the \"money\" line"},
      {"converter first", "QUORVEN PURSE 1\nconverter no\nmoney 490\n", 2, "the \"money\" line is missing"},
      {"a second money line", kHead + "money 5\n", 4, "a second \"money\" line"},
      {"a second converter line", kHead + "converter yes\n", 4, "a second \"converter\" line"},
      {"an unknown keyword", kHead + "gems 5\n", 4, "unknown keyword \"gems\""},
      {"an empty line", kHead + "\n", 4, "unknown keyword \"\""},
      {"money that is no number", "QUORVEN PURSE 1\nmoney lots\nconverter no\n", 2, "money \"lots\" is no number"},
      {"money with text after it", "QUORVEN PURSE 1\nmoney 490 gp\nconverter no\n", 2, "money \"490 gp\" is no number"},
      {"money without its value", "QUORVEN PURSE 1\nmoney\nconverter no\n", 2, "the \"money\" line has no value"},
      {"money beyond single precision", "QUORVEN PURSE 1\nmoney 1e39\nconverter no\n", 2, "is no number"},
      {"money that is infinite", "QUORVEN PURSE 1\nmoney inf\nconverter no\n", 2, "is no number"},
      {"money that is not a number", "QUORVEN PURSE 1\nmoney nan\nconverter no\n", 2, "is no number"},
      {"money with a plus", "QUORVEN PURSE 1\nmoney +5\nconverter no\n", 2, "is no number"},
      {"converter maybe", "QUORVEN PURSE 1\nmoney 1\nconverter maybe\n", 3,
       "converter \"maybe\" is neither yes nor no"},
      {"a quantity that is no number", kHead + Purchases(2) + "purchase two 1 Gear\tRope\n", 6,
       "quantity \"two\" is no number"},
      {"a category that is no number", kHead + "purchase 2 one Gear\tRope\n", 4,
       "category number \"one\" is no number"},
      {"two blanks", kHead + "purchase  2 1 Gear\tRope\n", 4, "quantity \"\" is no number"},
      {"no category", kHead + "purchase 2\n", 4, "the purchase has no category number"},
      {"no title", kHead + "purchase 2 1\n", 4, "the purchase has no category title"},
      {"a TAB missing", kHead + "purchase 2 1 Gear Rope\n", 4,
       "the purchase has no TAB between the category title and the item name"},
      {"a second TAB", kHead + "purchase 2 1 Gear\tRope\tsilk\n", 4, "a second TAB, in the item name"},
      {"bytes that are not UTF-8", kHead + "purchase 2 1 Gear\tCaf\xE9\n", 4, "not UTF-8: byte E9 at column 22"},
      {"UTF-8 cut short", kHead + "purchase 2 1 Gear\tCaf\xC3\n", 4, "not UTF-8: byte C3"},
      {"CR LF line ends", "QUORVEN PURSE 1\r\nmoney 1\r\n", 1, "the line ends with CR"},
      {"a character without a glyph", kHead + "purchase 2 1 Gear\t\xE2\x82\xAC 5\n", 4,
       "U+20AC in the item name has no code page 437 glyph"},
      {"a control character", kHead + "purchase 2 1 Ge\x07r\tRope\n", 4,
       "control character U+0007 in the category title"},
      {"1,501 records", kHead + Purchases(1501), 1504, "more than 1500 purchases"},
  };
  for (const auto& bad : kBad) {
    // The trace names the failing case, as the expectations inside the loop are the same for every
    // entry.
    SCOPED_TRACE(bad.Case);
    const PurseText read = ReadPurseText(bad.Text);
    EXPECT_FALSE(read.Read());
    EXPECT_EQ(read.ProblemLine, bad.Line);
    EXPECT_NE(read.Problem.find(bad.Problem), std::string::npos) << read.Problem;
    EXPECT_EQ(read.Contents, PurseContents{});
  }
}

}  // namespace
}  // namespace quorven
