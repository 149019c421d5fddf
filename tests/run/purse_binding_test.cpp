// A saved purse bound to a shop that may have changed since, and written back.
#include "run/purse_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/session.h"

namespace quorven {
namespace {

using testing::Session;
using testing::ShopSpec;

// Two categories share a title, so that only the item decides between them.
ShopSpec ChangedShop() {
  ShopSpec shop;
  shop.Categories = {{"Weapons", {"Axe, battle=7", "Dagger=2"}},
                     {"Armour", {"Shield=10^wooden"}},
                     {"Provisions", {"Rations=5"}},
                     {"Weapons", {"Mace=8"}}};
  return shop;
}

TEST(RestorePurse, EachPurchaseBindsByTitleThenByNumberElseStaysUnbound) {
  struct Case {
    SavedPurchase Saved;
    float Category;
    std::string SavedTitle;
  };
  const std::vector<Case> cases = {
      {{2, 1, "Weapons", "Axe, battle"}, 1, ""},      // as it was
      {{1, 9, "Provisions", "Rations"}, 3, ""},       // the category moved: its title finds it
      {{1, 1, "Weapons", "Mace"}, 4, ""},             // the first "Weapons" that sells it
      {{3, 2, "Arms", "Shield"}, 2, "Arms"},          // renamed: its number, its old title
      {{1, 1, "Weapons", "Axe"}, 0, "Weapons"},       // a name only begun: not sold
      {{1, 2, "Armour", "Chain mail"}, 0, "Armour"},  // no longer sold
      {{1, 2.5f, "Kit", "Shield"}, 0, "Kit"},         // no whole number names no category
      {{1, 0, "Kit", "Shield"}, 0, "Kit"},
      {{1, 51, "Kit", "Shield"}, 0, "Kit"},
  };
  for (const Case& c : cases) {
    Session s(ChangedShop());
    RestorePurse(s.run, {12.5f, true, {c.Saved}});
    ASSERT_EQ(s.run.PurchaseList.Records.size(), 1u) << c.Saved.ItemName;
    const PurchaseRecord& record = s.run.PurchaseList.Records[0];
    EXPECT_EQ(record, PurchaseRecord(c.Saved.Quantity, c.Saved.ItemName, c.Category, c.SavedTitle))
        << c.Saved.ItemName << " in " << c.Saved.CategoryTitle;
    EXPECT_EQ(s.run.Funds, 12.5f);
    EXPECT_TRUE(s.run.ConverterUsed);
  }
}

TEST(PurseOf, WritesEachRecordUnderItsSavedTitleOrItsCategorysTitleNow) {
  Session s(ChangedShop());
  const PurseContents saved{-0.5f,
                            false,
                            {{2, 1, "Weapons", "Axe, battle"},
                             {3, 2, "Arms", "Shield"},
                             {1, 7, "Food", "Wine"},
                             {1.5f, 9, "Provisions", "Rations"}}};
  RestorePurse(s.run, saved);
  s.run.PurchaseList.Records.push_back({4, "Dagger", 1});  // bought in this run
  const PurseContents written = PurseOf(s.run);
  EXPECT_EQ(written.Funds, -0.5f);
  EXPECT_FALSE(written.ConverterUsed);
  // An unbound purchase names no category any more: it goes out with 0.
  EXPECT_EQ(written.Purchases, (std::vector<SavedPurchase>{{2, 1, "Weapons", "Axe, battle"},
                                                           {3, 2, "Arms", "Shield"},
                                                           {1, 0, "Food", "Wine"},
                                                           {1.5f, 3, "Provisions", "Rations"},
                                                           {4, 1, "Weapons", "Dagger"}}));
  // Read back into the same shop, it binds as before.
  Session again(ChangedShop());
  RestorePurse(again.run, written);
  EXPECT_EQ(again.run.PurchaseList.Records, s.run.PurchaseList.Records);
}

}  // namespace
}  // namespace quorven
