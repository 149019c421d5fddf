// Number reading and the number forms of the console.
#include "console/number_form.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorven {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Builds the value by Horner's rule from pos and stops at the first character that is not a digit
// of the base: 1F in base 16 gives 1 * 16 + 15 = 31. With no digit at all the result is 0.
long double ReadBase(std::string_view text, size_t pos, int base) {
  long double value = 0;
  for (; pos < text.size(); ++pos) {
    int c = std::toupper(static_cast<unsigned char>(text[pos]));
    // 99 stands above every base used here, so any other character ends the loop below.
    int digit = IsDigit(static_cast<char>(c)) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
    if (digit >= base) break;
    value = value * base + digit;
  }
  return value;
}

// The decimal digits of a value as the printed form shows it, never in exponent
// form: whole numbers exactly, others to 16 significant digits.
struct Digits {
  // Stays false for minus zero.
  bool Negative = false;
  std::string Whole;     // no leading zeros; empty for values below 1
  std::string Fraction;  // no trailing zeros
  int Exponent = 0;      // decimal exponent of the first significant digit
};

Digits DecimalDigits(float value) {
  Digits d;
  d.Negative = std::signbit(value) && value != 0;
  double magnitude = std::fabs(static_cast<double>(value));
  // Zero leaves both Whole and Fraction empty, which is how PrintedNumber recognises it.
  if (magnitude == 0) return d;
  if (magnitude == std::floor(magnitude)) {
    // Whole numbers below 2^64 convert exactly: their digits without printf,
    // which a screen of item numbers and prices would call by the dozen.
    char buf[64];
    if (magnitude < 0x1p64)
      d.Whole.assign(buf, std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(magnitude)).ptr);
    else
      d.Whole.assign(buf, static_cast<size_t>(std::snprintf(buf, sizeof buf, "%.0f", magnitude)));
    d.Exponent = static_cast<int>(d.Whole.size()) - 1;
    return d;
  }
  char buf[64];
  // A single-precision value with a fraction lies below 2^23, so its exponent is at most 6 and the
  // 16 digits always reach past the point.
  std::snprintf(buf, sizeof buf, "%.15e", magnitude);  // d.ddddddddddddddde±XX
  std::string mantissa = std::string(1, buf[0]) + std::string(buf + 2, 15);
  int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  d.Exponent = exponent;
  if (exponent >= 0) {
    d.Whole = mantissa.substr(0, exponent + 1);
    d.Fraction = mantissa.substr(exponent + 1);
  } else {
    // Zeros between the point and the first significant digit: 0.03125 has exponent -2, so one
    // zero goes before 3125.
    d.Fraction = std::string(-exponent - 1, '0') + mantissa;
  }
  while (!d.Fraction.empty() && d.Fraction.back() == '0') d.Fraction.pop_back();
  return d;
}

}  // namespace

long double NumberFromText(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n')) ++pos;
  if (pos < text.size() && text[pos] == '&') {
    ++pos;
    if (pos >= text.size()) return 0;
    char marker = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
    if (marker == 'H') return ReadBase(text, pos + 1, 16);
    if (marker == 'B') return ReadBase(text, pos + 1, 2);
    if (marker == 'O' || marker == 'Q') return ReadBase(text, pos + 1, 8);
    // No base letter was consumed, so reading starts at pos itself: &17 is octal and gives 15.
    return ReadBase(text, pos, 8);
  }
  std::string number;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) number += text[pos++];
  bool digits = false;
  while (pos < text.size() && IsDigit(text[pos])) number += text[pos++], digits = true;
  if (pos < text.size() && text[pos] == '.') {
    number += text[pos++];
    while (pos < text.size() && IsDigit(text[pos])) number += text[pos++], digits = true;
  }
  if (!digits) return 0;
  // strchr also finds the terminating null of its list, so a null character in the text has to be
  // excluded separately.
  if (pos < text.size() && std::strchr("EeDd", text[pos]) != nullptr && text[pos] != '\0') {
    size_t exp = pos + 1;
    // A D exponent is rewritten with e, the form strtold understands.
    std::string exponent = "e";
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) exponent += text[exp++];
    // The exponent joins the number only when a digit follows; 12E+ reads as 12.
    if (exp < text.size() && IsDigit(text[exp])) {
      while (exp < text.size() && IsDigit(text[exp])) exponent += text[exp++];
      number += exponent;
    }
  }
  return std::strtold(number.c_str(), nullptr);
}

std::optional<float> ToSingle(long double value) {
  // Everything from 2^128 - 2^103 up rounds to infinity in single precision.
  static const long double kOverflow = std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103);
  if (std::isnan(value) || std::fabs(value) >= kOverflow) return std::nullopt;
  return static_cast<float>(value);
}

long double NearestWhole(long double value) { return std::nearbyint(value); }

std::string PrintedNumber(float value) {
  if (std::isnan(value)) return " NaN ";
  if (std::isinf(value)) return value < 0 ? "-INF " : " INF ";
  Digits d = DecimalDigits(value);
  std::string text(1, d.Negative ? '-' : ' ');
  if (d.Whole.empty() && d.Fraction.empty()) return text + "0 ";
  if (!d.Fraction.empty() && d.Exponent < -4) {
    // Tiny fractions take the exponent form: 1.5E-05.
    std::string significant = d.Fraction.substr(static_cast<size_t>(-d.Exponent - 1));
    text += significant.substr(0, 1);
    if (significant.size() > 1) text += "." + significant.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E-%02d", -d.Exponent);
    return text + exponent + " ";
  }
  text += d.Whole;
  if (!d.Fraction.empty()) text += "." + d.Fraction;
  return text + " ";
}

std::string NumberToText(float value) {
  std::string text = PrintedNumber(value);
  // Every form PrintedNumber returns, NaN and INF included, ends in one blank.
  text.pop_back();
  return text;
}

std::string FormatNumberField(int places, float value) {
  if (!std::isfinite(value)) return "%" + PrintedNumber(value).substr(value < 0 ? 0 : 1);
  Digits d = DecimalDigits(value);
  std::string whole = d.Whole;
  std::string fraction = d.Fraction;
  // At least four decimals must exist, because the fourth decides the rounding.
  fraction.resize(std::max<size_t>(fraction.size(), 4), '0');
  bool carry = fraction[3] >= '5';
  fraction.resize(3);
  if (carry) {
    // Whole and fraction are rounded as one digit string so that a carry can cross the point:
    // 9.99975 gives 9999, which becomes 10000 and splits into 10 and 000.
    std::string digits = whole + fraction;
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (i < 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i];
    whole = digits.substr(0, digits.size() - 3);
    fraction = digits.substr(digits.size() - 3);
  }
  if (whole.empty()) whole = "0";
  std::string body = (d.Negative ? "-" : "") + whole;
  // Checked after rounding, since a carry can add a digit, and the minus sign uses up a place too.
  // A value that does not fit is printed unrounded behind a percent sign.
  if (static_cast<int>(body.size()) > places) {
    std::string printed = PrintedNumber(value);
    return "%" + printed.substr(printed.find_first_not_of(' '));
  }
  std::string field = body + "." + fraction;
  // The body has at most places characters here, so the subtraction cannot go below zero; 12.5
  // with two places fills all six columns as 12.500.
  return std::string(static_cast<size_t>(places + 4) - field.size(), ' ') + field;
}

std::string FormatTextField(int blanks, std::string_view text) {
  // Longer text is cut on the right, shorter text is padded there with blanks.
  std::string field(text.substr(0, static_cast<size_t>(blanks + 2)));
  field.resize(static_cast<size_t>(blanks + 2), ' ');
  return field;
}

}  // namespace quorven
