// Reading QUORVEN.CFG and then every category file, whole, into the catalogue.
#include "catalogue/read_shop.h"

#include <array>

#include "catalogue/shop_rules.h"
#include "catalogue/text_file.h"
#include "console/failure.h"

namespace quorven {
namespace {

constexpr int kHeaderLines = kConfigHeaderLines;

int ReadColour(TextFile& config, const char* what, int highest) {
  int line = config.Line();
  int colour = ColourFromField(config.ReadField());
  if (colour < 0 || colour > highest)
    throw Failure(FailureKind::CatalogueFormat, config.Name(),
                  std::string(what) + " " + std::to_string(colour) + " is outside 0 to " + std::to_string(highest),
                  line);
  return colour;
}

// Fields and lines agree unless a header line or a file name holds a comma or a
// quote; then the fields may run out before every file name is read.
std::string ReadConfigField(TextFile& config, const std::string& what) {
  if (config.AtEnd()) throw Failure(FailureKind::CatalogueFormat, config.Name(), "file ends before " + what);
  return config.ReadField();
}

// Every item the category screen offers, those before the first empty line,
// must split into a name and a price.
void CheckOfferedItems(const Catalogue& shop, int category, const std::array<int, kMaxItems + 1>& lines) {
  for (int j = 1; j <= kMaxItems && !shop.Item(category, j).empty(); ++j) {
    std::string fault = ItemLineFault(shop.Item(category, j));
    if (!fault.empty()) throw Failure(FailureKind::CatalogueFormat, shop.CategoryFiles[category], fault, lines[j]);
  }
}

TextFile OpenTextFile(const std::filesystem::path& path, const std::string& name, ShopListener* opened = nullptr) {
  OpenedFile file(path, name);
  if (opened) opened->ConfigFileOpened();
  return TextFile(name, file.ReadAll());
}

}  // namespace

void ReadShop(const std::filesystem::path& folder, Catalogue& shop, ShopListener& listener) {
  shop = Catalogue{};

  TextFile config = OpenTextFile(FindShopFile(folder, kConfigFileName), kConfigFileName, &listener);

  int lines = 0;
  while (!config.AtEnd()) {
    config.ReadLine();
    ++lines;
    if (lines > kHeaderLines + kMaxCategories)
      throw Failure(FailureKind::CatalogueFormat, config.Name(), "more than 50 category files", lines);
  }
  if (lines <= kHeaderLines)
    throw Failure(FailureKind::CatalogueFormat, config.Name(), "no category file (needs at least 4 lines)");
  shop.CategoryCount = lines - kHeaderLines;

  config.Rewind();
  shop.ForeColor = ReadColour(config, "text colour", kHighestForeColor);
  shop.AccentColor = ReadColour(config, "accent colour", kHighestAccentColor);
  ReadConfigField(config, "line 3");
  shop.ItemTable.assign(static_cast<size_t>(shop.CategoryCount) + 1, {});
  std::array<int, kMaxCategories + 1> name_lines{};
  for (int i = 1; i <= shop.CategoryCount; ++i) {
    name_lines[i] = config.Line();
    shop.CategoryFiles[i] = ReadConfigField(config, "category file name " + std::to_string(i));
  }

  for (int i = 1; i <= shop.CategoryCount; ++i) {
    listener.LoadingCategory(i);
    const std::string& name = shop.CategoryFiles[i];
    // An empty name has nothing to show; the line of QUORVEN.CFG it came from does.
    if (name.empty()) throw Failure(FailureKind::BadFileName, config.Name(), "empty file name", name_lines[i]);
    TextFile category = OpenTextFile(FindShopFile(folder, name), name);
    shop.CategoryNames[i] = category.ReadField();
    std::array<int, kMaxItems + 1> item_lines{};
    for (int j = 1; !category.AtEnd(); ++j) {
      if (j > kMaxItems) throw Failure(FailureKind::CatalogueFormat, name, "more than 50 item lines", category.Line());
      item_lines[j] = category.Line();
      shop.ItemTable[i][j] = category.ReadLine();
    }
    CheckOfferedItems(shop, i, item_lines);
  }
}

}  // namespace quorven
