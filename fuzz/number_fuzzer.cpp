// Fuzzes the number reading and the number forms: any text is read without
// fault, and every finite single-precision value survives its printed form.
//
// Input: the text to read. Its first four bytes, when there are four, are also
// taken as a float of their own (so that every bit pattern is tried), and the
// first byte chooses the places of the numeric field.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/number_form.h"

namespace {

void Check(bool condition, const char* what, std::string_view text = {}) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s [%.*s]\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
  }
}

bool OnlyFrom(std::string_view text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

// What any value's forms must satisfy; a finite one must read back exactly.
void CheckForms(float value, int places) {
  const std::string printed = quorven::PrintedNumber(value);
  Check(printed.size() >= 3 && (printed[0] == ' ' || printed[0] == '-') && printed.back() == ' ',
        "printed form: sign place, digits, one trailing blank", printed);
  const std::string text = quorven::NumberToText(value);
  Check(text + " " == printed, "number-to-text form is the printed form less its blank", text);

  const std::string field = quorven::FormatNumberField(places, value);
  if (!std::isfinite(value)) {
    Check(field.front() == '%', "a value that is not finite overflows its field", field);
    return;
  }
  Check(OnlyFrom(printed, " -0123456789.E"), "printed form of a finite value holds only digits", printed);
  std::optional<float> back = quorven::ToSingle(quorven::NumberFromText(printed));
  Check(back.has_value() && *back == value, "the printed form reads back as the same value", printed);
  std::optional<float> back_text = quorven::ToSingle(quorven::NumberFromText(text));
  Check(back_text.has_value() && *back_text == value, "the number-to-text form reads back as the same value", text);

  if (field.front() == '%') {
    // Too wide for its places: the printed form after the marker.
    Check(field.substr(1) == printed.substr(printed.find_first_not_of(' ')), "overflowed field", field);
    return;
  }
  Check(field.size() == static_cast<size_t>(places) + 4, "field of places + 4 characters", field);
  Check(field[field.size() - 4] == '.', "point before the three decimals", field);
  Check(OnlyFrom(field, " -0123456789."), "field holds digits only", field);
  long double shown = quorven::NumberFromText(field);
  long double error = std::fabs(shown - static_cast<long double>(value));
  Check(error <= 0.0005L + std::fabs(static_cast<long double>(value)) * 1e-12L, "field rounded to three decimals",
        field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int places = size > 0 ? data[0] % 16 : 2;

  // Any text reads without fault; single precision then holds it or says not.
  const long double read = quorven::NumberFromText(text);
  const std::optional<float> single = quorven::ToSingle(read);
  if (single) {
    Check(std::isfinite(*single), "a single value is finite", text);
    CheckForms(*single, places);
    const long double whole = quorven::NearestWhole(*single);
    Check(std::fabs(whole - *single) <= 0.5L, "nearest whole number within a half", text);
    Check(std::fabs(whole - *single) < 0.5L || std::fmod(whole, 2.0L) == 0, "halves go to the even neighbour", text);
  } else {
    Check(std::isnan(read) || std::fabs(read) >= 3.4e38L, "only values beyond single range are refused", text);
  }
  // Reading never depends on what follows the number.
  if (!text.empty() && text.find_first_of(" ,") != std::string_view::npos) {
    std::string_view head = text.substr(0, text.find_first_of(" ,"));
    if (head.find_first_not_of(" \t\n") != std::string_view::npos && head.find('&') == std::string_view::npos) {
      long double head_value = quorven::NumberFromText(head);
      Check(head_value == read || (std::isnan(head_value) && std::isnan(read)), "a blank or comma ends the number",
            text);
    }
  }

  if (size >= 4) {
    float bits;
    std::memcpy(&bits, data, sizeof bits);
    CheckForms(bits, places);
  }
  return 0;
}
