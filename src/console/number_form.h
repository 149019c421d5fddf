// How numbers become text and text becomes numbers: the number reading, the
// printed number form, the number-to-text form, and rounding to single precision.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorven {

// The number reading: leading blanks, tabs and line feeds skipped; sign, digits,
// point and digits, exponent (E or D); or &H, &B, &O, &Q, & bases. The value is
// kept at full precision; a text with no leading number gives 0. May be infinite
// for an enormous exponent.
long double NumberFromText(std::string_view text);

// The value brought to single precision once, to nearest with ties to even;
// nothing when it lies beyond the single-precision range (or is not a number).
std::optional<float> ToSingle(long double value);

// The nearest whole number, a half going to the even neighbour.
long double NearestWhole(long double value);

// The printed number form: sign place, digits, one trailing blank (" 12.5 ").
std::string PrintedNumber(float value);

// The number-to-text form: the printed form without its trailing blank.
std::string NumberToText(float value);

// The numeric field of k places, a point and three decimals ("##.###" is k = 2).
std::string FormatNumberField(int places, float value);

// The text field of width n + 2 (the format of a backslash, n blanks, a backslash).
std::string FormatTextField(int blanks, std::string_view text);

}  // namespace quorven
