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

// Returns the name (before the first "="), the price text (up to the first "^",
// with a "0" in front when it holds a point) and the note (after the "^").
ItemParts SplitItemLine(std::string_view line);

// Returns the name alone: the text before the first "=".
std::string ItemName(std::string_view line);

}  // namespace quorven
