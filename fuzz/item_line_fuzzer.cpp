// Fuzzes the item line split: for any line the parts are cut at the first "="
// and the first "^", nothing is lost or added, and the "0" rule is applied once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalogue/item_line.h"
#include "console/number_form.h"

namespace {

void Check(bool condition, const char* what, std::string_view line) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s [%.*s]\n", what, static_cast<int>(line.size()), line.data());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  const quorven::ItemParts parts = quorven::SplitItemLine(line);
  const std::string name = quorven::ItemName(line);

  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    // No "=": the whole line is the name (loading refuses such a line as an item).
    Check(name == line, "a line without \"=\" is all name", line);
    return 0;
  }
  const size_t hat = line.find('^');
  Check(parts.Name == line.substr(0, equals), "the name runs to the first \"=\"", line);
  Check(name == parts.Name, "the name alone is the split's name", line);
  if (hat < equals) return 0;  // "^" first: refused by loading, only checked not to fault

  Check(parts.Name.find_first_of("=^") == std::string::npos, "the name holds no separator", line);
  const std::string_view price =
      line.substr(equals + 1, hat == std::string_view::npos ? std::string_view::npos : hat - equals - 1);
  const bool point = price.find('.') != std::string_view::npos;
  Check(parts.Price == (point ? "0" + std::string(price) : std::string(price)), "the \"0\" rule, once", line);
  Check(parts.Price.find('^') == std::string::npos, "the price holds no \"^\"", line);
  Check(parts.Note == (hat == std::string_view::npos ? std::string_view() : line.substr(hat + 1)),
        "the note is everything after the first \"^\"", line);

  // Put back together, the parts are the line again.
  std::string joined = parts.Name + "=" + std::string(price);
  if (hat != std::string_view::npos) joined += "^" + parts.Note;
  Check(joined == line, "the parts make the whole line", line);

  // The leading 0 changes what is shown, not the price, when the price begins
  // with a digit or the point.
  if (!price.empty() && (price[0] == '.' || (price[0] >= '0' && price[0] <= '9'))) {
    long double shown = quorven::NumberFromText(parts.Price);
    long double raw = quorven::NumberFromText(price);
    Check(shown == raw, "the \"0\" rule keeps the value", line);
  }
  return 0;
}
