// The generated shop: every line made from its category and item number, so the
// same shop comes out on every machine.
#include "shop_generator.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace quorven::bench {
namespace {

// Filler text without any of the characters the formats give a meaning to
// ("=", "^", ",", double quote).
std::string Filler(size_t length, int seed) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
  std::string text;
  for (size_t i = 0; i < length; ++i) text += kLetters[(i * 7 + static_cast<size_t>(seed)) % (sizeof kLetters - 1)];
  return text;
}

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::string CategoryFileName(int category) { return "CAT" + TwoDigits(category) + ".DAT"; }

std::string CategoryTitle(int category) { return "Category " + TwoDigits(category) + " " + Filler(20, category); }

std::string ItemName(int category, int item) {
  std::string head = "Item " + TwoDigits(category) + "-" + TwoDigits(item) + " ";
  return head + Filler(static_cast<size_t>(kNameLength) - head.size(), category * 50 + item);
}

std::string ItemLine(int category, int item) {
  // Prices of 1 to 9 gold pieces, every fourth one with a point (shown with the leading 0).
  std::string price = item % 4 == 0 ? "2.5" : std::to_string(item % 9 + 1);
  std::string line = ItemName(category, item) + "=" + price + "^";
  return line + Filler(kLineLength - line.size(), item);
}

std::vector<std::filesystem::path> WriteShop(const std::filesystem::path& folder, int categories, int items) {
  std::filesystem::create_directories(folder);
  std::vector<std::string> config = {"COLOUR=10", "ACCENT=14", "CATEGORY FILES"};
  for (int c = 1; c <= categories; ++c) config.push_back(CategoryFileName(c));
  std::vector<std::filesystem::path> files = {folder / "QUORVEN.CFG"};
  WriteLines(files.front(), config);
  for (int c = 1; c <= categories; ++c) {
    std::vector<std::string> lines = {CategoryTitle(c)};
    for (int i = 1; i <= items; ++i) lines.push_back(ItemLine(c, i));
    files.push_back(folder / CategoryFileName(c));
    WriteLines(files.back(), lines);
  }
  return files;
}

}  // namespace quorven::bench
