// Number reading and the number forms.
#include "console/number_form.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorven {
namespace {

// Leading blanks, tabs and line feeds are skipped, then reading stops at the first character that
// cannot continue the number, and no number at all gives 0. An exponent without digits is dropped,
// so "1e+" is 1. After '&' the digits are octal unless H or B follows: "&17" is 8 + 7 = 15, and
// "&18" stops at the 8 and gives 1.
TEST(NumberFromText, ReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    long double value;
  } cases[] = {
      {"3x", 3},    {"x3", 0},    {" 2.5", 2.5}, {"1e2", 100},  {"1D2", 100},     {"-4", -4},
      {"", 0},      {"+7", 7},    {"\t\n 8", 8}, {".5", 0.5},   {"1.", 1},        {"-", 0},
      {".", 0},     {"2 5", 2},   {"1e", 1},     {"1e+", 1},    {"2.5e-1", 0.25}, {"3,9", 3},
      {"0 .5", 0},  {"12,5", 12}, {"&H1F", 31},  {"&hff", 255}, {"&B101", 5},     {"&O17", 15},
      {"&Q17", 15}, {"&17", 15},  {"&18", 1},    {"&", 0},      {"&Hxyz", 0},     {"-0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFromText(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberFromText, KeepsFullPrecisionAndOverflowsToInfinity) {
  // Holds only if the text is not rounded to a narrower type on the way.
  EXPECT_EQ(NumberFromText("0.1"), 0.1L);
  EXPECT_TRUE(std::isinf(NumberFromText("1e99999")));
  // 1e39 is beyond the largest float, about 3.4028e38, and ToSingle answers with no value instead
  // of infinity.
  EXPECT_FALSE(ToSingle(NumberFromText("1e39")).has_value());
  EXPECT_FALSE(ToSingle(NumberFromText("-1e39")).has_value());
  EXPECT_EQ(ToSingle(NumberFromText("3.4e38")), 3.4e38f);
}

TEST(ToSingle, RoundsOnceToNearestEven) {
  // 1 + 2^-24 lies halfway between 1 and the next float: ties go to the even one.
  EXPECT_EQ(*ToSingle(1.0L + std::ldexp(1.0L, -24)), 1.0f);
  // Halfway between 1 + 2^-23 and 1 + 2^-22; the second has the even last bit.
  EXPECT_EQ(*ToSingle(1.0L + 3 * std::ldexp(1.0L, -24)), 1.0f + 2 * std::ldexp(1.0f, -23));
  EXPECT_EQ(NearestWhole(2.5L), 2);
  EXPECT_EQ(NearestWhole(3.5L), 4);
  EXPECT_EQ(NearestWhole(2.6L), 3);
}

TEST(PrintedNumber, WholeAndFractionalForms) {
  struct Case {
    float value;
    const char* printed;
  } cases[] = {
      {7, " 7 "},
      {-7, "-7 "},
      {0, " 0 "},
      {-0.0f, " 0 "},
      {0.5f, " .5 "},
      {12.5f, " 12.5 "},
      {0.1f, " .1000000014901161 "},
      {12.3f, " 12.30000019073486 "},
      {-0.25f, "-.25 "},
      {8.72499943f, " 8.72499942779541 "},
      {1e20f, " 100000002004087734272 "},
      {0.001f, " .001000000047497451 "},
      {1.5e-5f, " 1.499999962106813E-05 "},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintedNumber(c.value), c.printed) << c.value;
  // The same form without the blank at the end.
  EXPECT_EQ(NumberToText(7), " 7");
  EXPECT_EQ(NumberToText(-3), "-3");
  EXPECT_EQ(NumberToText(0.5f), " .5");
}

// Whole numbers are converted two ways, below 2^64 and from there up: every
// digit the same on both sides of the edge and at the largest float.
TEST(PrintedNumber, WholeNumbersAcrossTheWidthOfAnInteger) {
  struct Case {
    float value;
    const char* printed;
  } cases[] = {
      {16777216.0f, " 16777216 "},
      {0x1p63f, " 9223372036854775808 "},
      {-0x1.fffffep63f, "-18446742974197923840 "},
      {0x1p64f, " 18446744073709551616 "},
      {0x1.fffffep127f, " 340282346638528859811704183484516925440 "},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintedNumber(c.value), c.printed) << c.value;
}

TEST(FormatNumberField, RoundsHalfUpFromThePrintedDigits) {
  struct Case {
    // Places before the point, with the sign taking one; three decimals always follow. 9.9996
    // rounds to 10.000, which needs two places, so with one the field becomes '%' and the printed
    // number without its leading blank.
    int places;
    float value;
    const char* field;
  } cases[] = {
      {2, 12.3456f, "12.346"},
      {2, 5, " 5.000"},
      {2, 0.25f, " 0.250"},
      {2, 2.0005f, " 2.000"},  // stored as 2.000499963...
      {1, 9.9996f, "%9.999600410461426 "},
      {2, 9.9996f, "10.000"},
      {1, 0, "0.000"},
      {4, 1234.5f, "1234.500"},
      {2, 9.5f, " 9.500"},
      {1, -0.5f, "%-.5 "},
      {2, -0.5f, "-0.500"},
      {1, 0.9996f, "1.000"},
      {3, 99.9996f, "100.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumberField(c.places, c.value), c.field) << c.value;
}

// The result is two characters wider than the number given: 22 makes 24.
TEST(FormatTextField, CutsOrPadsToWidth) {
  EXPECT_EQ(FormatTextField(22, "Rope"), "Rope                    ");
  EXPECT_EQ(FormatTextField(22, "Lantern, hooded, with a cover"), "Lantern, hooded, with a ");
  EXPECT_EQ(FormatTextField(22, ""), std::string(24, ' '));
}

}  // namespace
}  // namespace quorven
