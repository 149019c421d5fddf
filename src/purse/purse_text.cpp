// Writing a purse's text, and reading it back strictly, line by line.
#include "purse/purse_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "console/cp437.h"
#include "money/purchase_list.h"

namespace quorven {
namespace {

// Byte 0 shows as a blank, the glyph of the space too, so it is written as
// the symbol for null to read back as itself.
constexpr char32_t kNullGlyph = 0x2400;

void AppendFloat(std::string& out, float value) {
  char digits[64];
  // A whole number below 100000 in either sign is its digits, as the
  // shortest form has it (1e+05 is shorter than 100000 only from there):
  // written as an integer, many times faster.
  std::to_chars_result written;
  if (value > -100000 && value < 100000 && value == static_cast<float>(static_cast<int>(value)) &&
      !(value == 0 && std::signbit(value)))
    written = std::to_chars(digits, digits + sizeof digits, static_cast<int>(value));
  else
    written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

// The UTF-8 form of each byte's glyph, made once: a save writes every text
// of the purse at each change.
struct GlyphForms {
  std::array<std::string, 256> Form;
  GlyphForms() {
    for (int code = 0; code < 256; ++code)
      AppendUtf8(Form[code], code == 0 ? kNullGlyph : Cp437Glyph(static_cast<unsigned char>(code)));
  }
};

bool Printable(char byte) { return byte >= 0x20 && byte < 0x7F; }

// The length of the run of printable ASCII at the start of the text, which
// stands for itself in both forms.
size_t PlainRun(std::string_view text) {
  size_t run = 0;
  while (run < text.size() && Printable(text[run])) ++run;
  return run;
}

void AppendGlyphs(std::string& out, std::string_view cp437) {
  static const GlyphForms kForms;
  while (!cp437.empty()) {
    const size_t run = PlainRun(cp437);
    out.append(cp437.data(), run);
    cp437.remove_prefix(run);
    if (cp437.empty()) break;
    out += kForms.Form[static_cast<unsigned char>(cp437.front())];
    cp437.remove_prefix(1);
  }
}

// A fixed text of a problem, kept whole in the program's data, where a check
// of its spelling reads it, instead of built inline in pieces.
[[gnu::noinline]] std::string Words(const char* text) { return text; }

// Text quoted in a problem: printable ASCII as it is, anything else as '?'.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
  return out + (text.size() > 40 ? "...\"" : "\"");
}

std::string Hex(unsigned value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
  return out;
}

// A finite float written whole as from_chars reads it, or nothing.
std::optional<float> FloatOf(std::string_view text) {
  // Up to 7 digits, with a sign or none, are a whole number that single
  // precision holds exactly: read as an integer, many times faster.
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (!digits.empty() && digits.size() <= 7 &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int whole = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    return negative ? -static_cast<float>(whole) : static_cast<float>(whole);
  }
  float value = 0;
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The first byte of the line that is not part of a UTF-8 character, or npos.
size_t FirstNonUtf8(std::string_view line) {
  for (size_t position = 0; position < line.size();) {
    char32_t character;
    if (static_cast<unsigned char>(line[position]) < 0x80)
      ++position;
    else if (!DecodeUtf8(line, position, character))
      return position;
  }
  return std::string_view::npos;
}

// Reads a title or a name back into code page 437; says what is wrong with a
// character that no code page 437 byte shows.
std::string Cp437Of(std::string_view text, const char* what, std::string& cp437) {
  cp437.reserve(text.size());
  for (size_t position = 0; position < text.size();) {
    const size_t run = PlainRun(text.substr(position));
    cp437.append(text.data() + position, run);
    position += run;
    if (position == text.size()) break;
    char32_t character = 0;
    DecodeUtf8(text, position, character);  // the line is UTF-8 already
    if (character == '\t') return Words("a second TAB, in the ") + what;
    if (character < 0x20 || character == 0x7F)
      return Words("control character U+") + Hex(character, 4) + " in the " + what;
    const std::optional<unsigned char> code = character == kNullGlyph ? 0 : Cp437Code(character);
    if (!code) return Words("U+") + Hex(character, 4) + " in the " + what + " has no code page 437 glyph";
    cp437 += static_cast<char>(*code);
  }
  return "";
}

// Reads one purchase line's fields after "purchase ".
std::string ReadPurchase(std::string_view fields, SavedPurchase& purchase) {
  const size_t quantity_end = fields.find(' ');
  if (quantity_end == std::string_view::npos) return Words("the purchase has no category number");
  const std::optional<float> quantity = FloatOf(fields.substr(0, quantity_end));
  if (!quantity) return "quantity " + Quoted(fields.substr(0, quantity_end)) + " is no number";
  fields.remove_prefix(quantity_end + 1);
  const size_t category_end = fields.find(' ');
  if (category_end == std::string_view::npos) return Words("the purchase has no category title");
  const std::optional<float> category = FloatOf(fields.substr(0, category_end));
  if (!category) return "category number " + Quoted(fields.substr(0, category_end)) + " is no number";
  fields.remove_prefix(category_end + 1);
  const size_t tab = fields.find('\t');
  if (tab == std::string_view::npos)
    return Words("the purchase has no TAB between the category title and the item name");
  purchase.Quantity = *quantity;
  purchase.Category = *category;
  if (std::string problem = Cp437Of(fields.substr(0, tab), "category title", purchase.CategoryTitle); !problem.empty())
    return problem;
  return Cp437Of(fields.substr(tab + 1), "item name", purchase.ItemName);
}

// Reads the first line: the format and its version.
std::string ReadFirstLine(std::string_view line) {
  if (line == kPurseFirstLine) return "";
  constexpr std::string_view kPrefix = "QUORVEN PURSE ";
  if (line.substr(0, kPrefix.size()) == kPrefix) {
    const std::string_view version = line.substr(kPrefix.size());
    unsigned long number = 0;
    const std::from_chars_result read = std::from_chars(version.data(), version.data() + version.size(), number);
    if (read.ec == std::errc::result_out_of_range ||
        (read.ec == std::errc() && read.ptr == version.data() + version.size() && number > kPurseFormatVersion))
      return "a purse of a newer format version (" + Quoted(version) + "); this QUORVEN reads version " +
             std::to_string(kPurseFormatVersion);
  }
  return Words("not a QUORVEN purse: the first line is not \"") + kPurseFirstLine + "\"";
}

}  // namespace

std::string WritePurseText(const PurseContents& contents) {
  std::string text;
  size_t size = 64;
  for (const SavedPurchase& purchase : contents.Purchases)
    size += 48 + purchase.CategoryTitle.size() + purchase.ItemName.size();
  text.reserve(size);
  text += kPurseFirstLine;
  text += "\nmoney ";
  AppendFloat(text, contents.Funds);
  text += contents.ConverterUsed ? "\nconverter yes\n" : "\nconverter no\n";
  for (const SavedPurchase& purchase : contents.Purchases) {
    text += "purchase ";
    AppendFloat(text, purchase.Quantity);
    text += ' ';
    AppendFloat(text, purchase.Category);
    text += ' ';
    AppendGlyphs(text, purchase.CategoryTitle);
    text += '\t';
    AppendGlyphs(text, purchase.ItemName);
    text += '\n';
  }
  return text;
}

PurseText ReadPurseText(std::string_view text) {
  PurseText read;
  int number = 0;
  auto refuse = [&](int line, std::string problem) {
    read.Contents = {};
    read.ProblemLine = line;
    read.Problem = std::move(problem);
    return read;
  };
  if (text.empty()) return refuse(1, Words("the file is empty: not a QUORVEN purse"));
  bool have_money = false, have_converter = false;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Any other file is told as such first, whatever its bytes and line ends.
    if (number == 1) {
      const bool cr = !line.empty() && line.back() == '\r';
      if (std::string problem = ReadFirstLine(line.substr(0, line.size() - (cr ? 1 : 0))); !problem.empty())
        return refuse(number, problem);
    }
    if (end == std::string_view::npos)
      return refuse(number, Words("the line is cut short: the file does not end with a line end"));
    text.remove_prefix(end + 1);

    if (const size_t bad = FirstNonUtf8(line); bad != std::string_view::npos)
      return refuse(number, "not UTF-8: byte " + Hex(static_cast<unsigned char>(line[bad]), 2) + " at column " +
                                std::to_string(bad + 1));
    if (!line.empty() && line.back() == '\r')
      return refuse(number, Words("the line ends with CR: a purse's lines end with LF alone"));
    if (number == 1) continue;
    const size_t space = line.find(' ');
    const std::string_view keyword = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (keyword != "money" && keyword != "converter" && keyword != "purchase")
      return refuse(number, "unknown keyword " + Quoted(keyword));
    if (keyword == "money" && have_money) return refuse(number, Words("a second \"money\" line"));
    if (keyword == "converter" && have_converter) return refuse(number, Words("a second \"converter\" line"));
    if (!have_money && keyword != "money")
      return refuse(number, Words("the \"money\" line is missing: it comes second"));
    if (have_money && !have_converter && keyword != "converter")
      return refuse(number, Words("the \"converter\" line is missing: it comes after the \"money\" line"));
    if (space == std::string_view::npos)
      return refuse(number, "the \"" + std::string(keyword) + "\" line has no value");

    if (keyword == "money") {
      const std::optional<float> money = FloatOf(value);
      if (!money) return refuse(number, "money " + Quoted(value) + " is no number");
      read.Contents.Funds = *money;
      have_money = true;
    } else if (keyword == "converter") {
      if (value != "yes" && value != "no")
        return refuse(number, "converter " + Quoted(value) + " is neither yes nor no");
      read.Contents.ConverterUsed = value == "yes";
      have_converter = true;
    } else {
      if (read.Contents.Purchases.size() >= kPurchaseListCapacity)
        return refuse(number, "more than " + std::to_string(kPurchaseListCapacity) + " purchases");
      SavedPurchase purchase;
      if (std::string problem = ReadPurchase(value, purchase); !problem.empty()) return refuse(number, problem);
      read.Contents.Purchases.push_back(std::move(purchase));
    }
  }
  if (!have_money) return refuse(number + 1, Words("the \"money\" line is missing: the file ends before it"));
  if (!have_converter) return refuse(number + 1, Words("the \"converter\" line is missing: the file ends before it"));
  return read;
}

}  // namespace quorven
