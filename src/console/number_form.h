// How numbers become text and text becomes numbers: the number reading, the
// printed number form, the number-to-text form, and rounding to single precision.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorven {

// Returns the number at the start of the text, at full precision: after
// leading blanks, tabs and line feeds, a sign, digits, a point and digits, an
// exponent (E or D); or the &H, &B, &O, &Q and & bases. Returns 0 for a text
// with no leading number, and may return infinity for an enormous exponent.
long double NumberFromText(std::string_view text);

// Returns the value rounded once to single precision, to nearest with ties to
// even; nothing when it lies beyond the single-precision range (or is not a
// number).
std::optional<float> ToSingle(long double value);

// Returns the nearest whole number, a half going to the even neighbour.
long double NearestWhole(long double value);

// Returns the printed number form: sign place, digits, one trailing blank (" 12.5 ").
std::string PrintedNumber(float value);

// Returns the number-to-text form: the printed form without its trailing blank.
std::string NumberToText(float value);

// Returns the numeric field of k places, a point and three decimals ("##.###" is k = 2).
std::string FormatNumberField(int places, float value);

// Returns the text field of width n + 2 (the format of a backslash, n blanks, a backslash).
std::string FormatTextField(int blanks, std::string_view text);

}  // namespace quorven
