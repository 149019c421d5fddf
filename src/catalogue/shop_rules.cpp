// The colour field reading, the item line rule, and the warnings on both.
#include "catalogue/shop_rules.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "catalogue/item_line.h"
#include "console/number_form.h"

namespace quorven {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns whether the number reading finds a number at the start of the text:
// after blanks, tabs and line feeds, a sign, then a digit or a point and a
// digit; or one of the "&" forms.
bool HasLeadingNumber(const std::string& text) {
  size_t k = text.find_first_not_of(" \t\n");
  if (k == std::string::npos) return false;
  if (text[k] == '&') return true;
  if (text[k] == '+' || text[k] == '-') ++k;
  if (k < text.size() && IsDigit(text[k])) return true;
  return k + 1 < text.size() && text[k] == '.' && IsDigit(text[k + 1]);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Returns a value as a price shows it: the number-to-text form without its sign place.
std::string ValueText(long double value) {
  std::string text = NumberToText(ToSingle(value).value_or(0));
  return text.front() == ' ' ? text.substr(1) : text;
}

// A price's value in words: "3 gold pieces", "1 gold piece".
std::string GoldPieces(long double value) {
  if (!ToSingle(value)) return "more gold pieces than a number holds";
  std::string text = ValueText(value);
  return text + (text == "1" ? " gold piece" : " gold pieces");
}

// What follows the digits of the number at the start of a text that has one:
// the exponent that the number reading takes with them ("e3", "D6"), and the
// rest, which it does not read. Nothing for the "&" forms.
struct NumberTail {
  std::string Exponent;
  std::string Rest;
};

std::optional<NumberTail> TailOfNumber(const std::string& text) {
  size_t k = text.find_first_not_of(" \t\n");
  if (k == std::string::npos || text[k] == '&') return std::nullopt;
  auto digits = [&] {
    while (k < text.size() && IsDigit(text[k])) ++k;
  };
  if (text[k] == '+' || text[k] == '-') ++k;
  digits();
  if (k < text.size() && text[k] == '.') {
    ++k;
    digits();
  }
  const size_t exponent = k;
  if (k < text.size() && std::string_view("EeDd").find(text[k]) != std::string_view::npos) {
    size_t power = k + 1;
    if (power < text.size() && (text[power] == '+' || text[power] == '-')) ++power;
    if (power < text.size() && IsDigit(text[power])) {
      k = power;
      digits();
    }
  }
  return NumberTail{text.substr(exponent, k - exponent), text.substr(k)};
}

}  // namespace

int ColorFromField(const std::string& field) {
  std::string digits = field.size() > 7 ? field.substr(7, 2) : std::string();
  return static_cast<int>(NearestWhole(NumberFromText(digits)));
}

std::string ColorFieldWarning(const std::string& field, const std::string& what, int highest) {
  int color = ColorFromField(field);
  if (color < 0 || color > highest) return {};  // refused outright
  std::string digits = field.size() > 7 ? field.substr(7, 2) : std::string();
  bool black = color % 16 == 0;  // 16 is black too, blinking
  std::string black_text = black ? ", black on the black screen" : "";
  if (!HasLeadingNumber(digits))
    return what + ": characters 8 and 9 (" + Quoted(digits) + ") hold no number, so it is 0" + black_text;
  // A label of six or eight characters moves the number off its place.
  auto digit_at = [&](size_t k) { return k < field.size() && IsDigit(field[k]); };
  size_t first = digit_at(7) ? 7 : 8;
  if (digit_at(first) &&
      (digit_at(first - 1) || (digit_at(first + 1) && digit_at(first + 2)) || (first == 8 && digit_at(9)))) {
    size_t start = first, end = first;
    while (start > 0 && digit_at(start - 1)) --start;
    while (digit_at(end + 1)) ++end;
    return what + ": the number " + Quoted(field.substr(start, end - start + 1)) +
           " does not stand in characters 8 and 9 alone and is read as " + std::to_string(color) + black_text;
  }
  if (black) return what + " " + std::to_string(color) + " is black on the black screen";
  return {};
}

int ShownNameLength(int offered_items) {
  return offered_items > kTwoColumnItems ? kShownNameLengthInThreeColumns : kShownNameLength;
}

std::string ShownName(const std::string& name, int length) {
  std::string shown = name.substr(0, static_cast<size_t>(length));
  shown.erase(shown.find_last_not_of(' ') + 1);
  return shown;
}

std::vector<std::string> ItemLineWarnings(const std::string& item, int shown_length) {
  std::vector<std::string> warnings;
  ItemParts parts = SplitItemLine(item);
  if (parts.Name.size() > static_cast<size_t>(shown_length))
    warnings.push_back("name is " + std::to_string(parts.Name.size()) + " characters long; the screen shows " +
                       std::to_string(shown_length) + ": " + Quoted(parts.Name.substr(0, shown_length)));
  size_t equals = item.find('=');
  std::string written = item.substr(equals + 1, std::min(item.find('^'), item.size()) - equals - 1);
  long double value = NumberFromText(parts.Price);
  if (written.empty())
    warnings.push_back("no price: the item costs 0");
  else if (!HasLeadingNumber(written))
    warnings.push_back("price " + Quoted(written) + " has no number in front: the item costs 0");
  else if (value != NumberFromText(written))
    warnings.push_back("price " + Quoted(written) + " is read as " + Quoted(parts.Price) + ": the item costs " +
                       ValueText(value));
  else if (std::optional<NumberTail> tail = TailOfNumber(written)) {
    // The screen shows the whole text; only the number is charged. The words
    // are made only for a warning: most prices have none.
    const auto read_as = [&] { return "price " + Quoted(written) + " is read as " + GoldPieces(value); };
    if (!tail->Exponent.empty())
      warnings.push_back(read_as() + ": " + Quoted(tail->Exponent) + " is taken as an exponent");
    else if (tail->Rest.starts_with(","))
      warnings.push_back(read_as() + ": the number ends at the comma (decimals take a point)");
    else if (tail->Rest.find_first_not_of(" \t") != std::string::npos)
      warnings.push_back(read_as() + ": the text after the number does not count");
  }
  if (value < 0) warnings.push_back("price " + Quoted(written) + " is negative: buying the item adds money");
  return warnings;
}

std::string ItemLineFault(const std::string& item) {
  size_t equals = item.find('=');
  if (equals == std::string::npos) return "item line has no \"=\"";
  if (item.find('^') < equals) return "item line has \"^\" before \"=\"";
  return {};
}

}  // namespace quorven
