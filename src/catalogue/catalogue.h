// The catalogue: the two colours and the categories with their item lines, as
// read once at start-up from QUORVEN.CFG and the category files.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace quorven {

inline constexpr int kMaxCategories = 50;
inline constexpr int kMaxItems = 50;
inline constexpr const char* kConfigFileName = "QUORVEN.CFG";

struct Catalogue {
  int ForeColor = 0;    // labels, numbers, rules; background of the command bars
  int AccentColor = 0;  // titles, names, amounts, typed answers (16-31 blink)
  int CategoryCount = 0;
  // Numbered from 1; entry 0 is unused, entries beyond CategoryCount stay empty.
  std::array<std::string, kMaxCategories + 1> CategoryFiles;
  std::array<std::string, kMaxCategories + 1> CategoryNames;
  // ItemTable[i][j]: item line j of category i (both from 1), without its line end.
  std::vector<std::array<std::string, kMaxItems + 1>> ItemTable;

  const std::string& Item(int category, int item) const { return ItemTable[category][item]; }
};

}  // namespace quorven
