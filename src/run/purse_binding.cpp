// Binding a saved purse to the shop, and the run's purchases as a purse.
#include "run/purse_binding.h"

#include <cmath>

#include "catalogue/item_line.h"

namespace quorven {
namespace {

// True when the category (from 1) has an item of exactly that name.
bool Sells(const Catalogue& shop, int category, const std::string& name) {
  if (category < 1 || category > shop.CategoryCount) return false;
  for (int item = 1; item <= kMaxItems && !shop.Item(category, item).empty(); ++item)
    if (ItemName(shop.Item(category, item)) == name) return true;
  return false;
}

PurchaseRecord Bind(const Catalogue& shop, const SavedPurchase& saved) {
  for (int category = 1; category <= shop.CategoryCount; ++category)
    if (shop.CategoryNames[category] == saved.CategoryTitle && Sells(shop, category, saved.ItemName))
      return {saved.Quantity, saved.ItemName, static_cast<float>(category)};
  // Only a whole number names a category; anything else binds to none.
  const float number = saved.Category;
  if (number >= 1 && number <= kMaxCategories && std::floor(number) == number &&
      Sells(shop, static_cast<int>(number), saved.ItemName))
    return {saved.Quantity, saved.ItemName, number, saved.CategoryTitle};
  return {saved.Quantity, saved.ItemName, 0, saved.CategoryTitle};
}

}  // namespace

void RestorePurse(Run& run, const PurseContents& saved) {
  run.Funds = saved.Funds;
  run.ConverterUsed = saved.ConverterUsed;
  run.PurchaseList.Records.clear();
  for (const SavedPurchase& purchase : saved.Purchases) {
    if (run.PurchaseList.Full()) break;
    run.PurchaseList.Records.push_back(Bind(run.Catalogue, purchase));
  }
}

PurseContents PurseOf(const Run& run) {
  PurseContents purse{run.Funds, run.ConverterUsed, {}};
  purse.Purchases.reserve(run.PurchaseList.Records.size());
  const Catalogue& shop = run.Catalogue;
  for (const PurchaseRecord& record : run.PurchaseList.Records) {
    std::string title = record.SavedTitle;
    if (title.empty() && record.Category >= 1 && record.Category <= static_cast<float>(shop.CategoryCount))
      title = shop.CategoryNames[static_cast<int>(record.Category)];
    purse.Purchases.push_back({record.Quantity, record.Category, std::move(title), record.Name});
  }
  return purse;
}

}  // namespace quorven
