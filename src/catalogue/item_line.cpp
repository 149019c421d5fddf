// Splitting an item line into its name, price text and note.
#include "catalogue/item_line.h"

#include <algorithm>

namespace quorven {

ItemParts SplitItemLine(std::string_view line) {
  // Loading refuses offered lines without "=" or with "^" first; for any other
  // line a missing "=" counts as one past the end, so the whole line is the name.
  size_t equals = std::min(line.find('='), line.size());
  size_t hat = std::min(line.find('^'), line.size());
  ItemParts parts;
  parts.Name = std::string(line.substr(0, equals));
  if (hat > equals) parts.Price = std::string(line.substr(equals + 1, hat - equals - 1));
  if (hat < line.size()) parts.Note = std::string(line.substr(hat + 1));
  // A price such as ".5" is shown with a 0 in front of it.
  if (parts.Price.find('.') != std::string::npos) parts.Price = '0' + parts.Price;
  return parts;
}

std::string ItemName(std::string_view line) { return std::string(line.substr(0, line.find('='))); }

}  // namespace quorven
