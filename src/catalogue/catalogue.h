// The catalogue: the two colours and the categories with their item lines, as
// read once at start-up from QUORVEN.CFG and the category files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorven {

inline constexpr int kMaxCategories = 50;
inline constexpr int kMaxItems = 50;
inline constexpr const char* kConfigFileName = "QUORVEN.CFG";

// The item lines of one category, numbered from 1 (0 is unused), kept one
// after another in one text: a shop of 2,500 lines is 50 blocks of memory to
// make and give back, not 2,500.
class CategoryItems {
 public:
  CategoryItems() = default;
  explicit CategoryItems(const std::array<std::string, kMaxItems + 1>& lines) {
    size_t size = 0;
    for (const std::string& line : lines) size += line.size();
    text_.reserve(size);
    for (size_t item = 0; item < lines.size(); ++item) {
      spans_[item] = {static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(lines[item].size())};
      text_ += lines[item];
    }
  }
  // Item line `item`, without its line end; empty past the last.
  std::string_view operator[](int item) const {
    const auto [at, size] = spans_[static_cast<size_t>(item)];
    return std::string_view(text_).substr(at, size);
  }

 private:
  std::string text_;
  std::array<std::pair<uint32_t, uint32_t>, kMaxItems + 1> spans_{};  // where each line starts, its length
};

struct Catalogue {
  int ForeColor = 0;    // labels, numbers, rules; background of the command bars
  int AccentColor = 0;  // titles, names, amounts, typed answers (16-31 blink)
  int CategoryCount = 0;
  // Numbered from 1; entry 0 is unused, entries beyond CategoryCount stay empty.
  std::array<std::string, kMaxCategories + 1> CategoryFiles;
  std::array<std::string, kMaxCategories + 1> CategoryNames;
  // ItemTable[i][j]: item line j of category i (both from 1), without its line end.
  std::vector<CategoryItems> ItemTable;

  std::string_view Item(int category, int item) const { return ItemTable[static_cast<size_t>(category)][item]; }
};

}  // namespace quorven
