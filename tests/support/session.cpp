// The in-memory session: the catalogue from a table and the flow under a script.
#include "support/session.h"

#include "console/failure.h"

namespace quorven::testing {

// Builds a run's catalogue from a small table and drives one step of the flow under typed keys.
// MakeCatalogue numbers categories and items from 1, leaving slot 0 unused, and fills no more than
// the fixed limits allow. Drive queues the keys before the step starts and turns the way it stops
// into an Outcome.
Catalogue MakeCatalogue(const ShopSpec& shop) {
  Catalogue catalogue;
  catalogue.ForeColor = shop.ForeColor;
  catalogue.AccentColor = shop.AccentColor;
  catalogue.CategoryCount = static_cast<int>(shop.Categories.size());
  catalogue.ItemTable.resize(shop.Categories.size() + 1);
  for (size_t i = 0; i < shop.Categories.size() && i < kMaxCategories; ++i) {
    const CategorySpec& category = shop.Categories[i];
    catalogue.CategoryFiles[i + 1] = "CAT" + std::to_string(i + 1) + ".TXT";
    catalogue.CategoryNames[i + 1] = category.Title;
    std::array<std::string, kMaxItems + 1> items;
    // The last index written is kMaxItems, which is why the array has one element more.
    for (size_t j = 0; j < category.Items.size() && j < kMaxItems; ++j) items[j + 1] = category.Items[j];
    catalogue.ItemTable[i + 1] = CategoryItems(items);
  }
  return catalogue;
}

std::vector<std::string> NumberedItems(int items) {
  std::vector<std::string> lines;
  for (int k = 1; k <= items; ++k) lines.push_back("Item " + std::to_string(k) + "=" + std::to_string(k));
  return lines;
}

ShopSpec NumberedShop(int categories, std::vector<std::string> items) {
  ShopSpec shop;
  for (int i = 1; i <= categories; ++i) shop.Categories.push_back({"Category " + std::to_string(i), items});
  return shop;
}

Outcome Drive(FakeHost& host, quorven::Run& run, const std::function<void(quorven::Run&)>& step,
              std::string_view keys) {
  host.Type(keys);
  try {
    step(run);
    return {Stop::Returned, -1};
  } catch (const RunEnded& ended) {
    // Only these two exceptions are expected ends; any other passes through to the test.
    return {Stop::Ended, ended.ExitStatus};
  } catch (const ScriptExhausted&) {
    return {Stop::OutOfKeys, -1};
  }
}

}  // namespace quorven::testing
