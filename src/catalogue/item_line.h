// The item line: name "=" price text, optionally "^" and a note.
#pragma once

#include <string>
#include <string_view>

namespace quorven {

struct ItemParts {
  std::string Name;
  std::string Price;  // after the "0" rule
  std::string Note;
};

ItemParts SplitItemLine(std::string_view line);

// The name alone: the text before the first "=".
std::string ItemName(std::string_view line);

}  // namespace quorven
