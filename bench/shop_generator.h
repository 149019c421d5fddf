// The largest shop the file format allows, written for the benchmarks: up to 50
// category files of 50 item lines of 255 characters each.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quorven::bench {

inline constexpr size_t kLineLength = 255;  // the longest line a shop file may hold
inline constexpr int kNameLength = 60;      // the item names: long, and different in every item

// "CAT07.DAT" for category 7.
std::string CategoryFileName(int category);
// The title line of a category.
std::string CategoryTitle(int category);
// Item line `item` of `category`: name "=" price "^" note, 255 characters.
std::string ItemLine(int category, int item);
// The name part of that line (what a purchase record holds).
std::string ItemName(int category, int item);

// Writes QUORVEN.CFG and `categories` category files of `items` item lines into
// the folder, all with CR LF line ends. Returns the files written, QUORVEN.CFG first.
std::vector<std::filesystem::path> WriteShop(const std::filesystem::path& folder, int categories, int items = 50);

}  // namespace quorven::bench
