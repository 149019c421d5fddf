// The on-screen list of purchases: frame, the placement of titles and item lines
// in two columns, and the page waits.
#include "report/purchases_report.h"

#include <gtest/gtest.h>

#include "support/screen_check.h"
#include "support/watching_host.h"

namespace quorven {
namespace {

using testing::HasText;
using testing::RowIs;
using testing::Stop;
using testing::WatchedRun;

constexpr int kFore = 3;
constexpr int kAccent = 14;

testing::ShopSpec Shop() {
  testing::ShopSpec shop;
  shop.ForeColor = kFore;
  shop.AccentColor = kAccent;
  shop.Categories = {{"Weapons", {}}, {"Armour", {}}, {"Tools", {}}, {"Camp", {}}};
  return shop;
}

class ListPurchasesTest : public ::testing::Test {
 protected:
  ListPurchasesTest() : shop_(Shop()) {
    shop_.host.BeforeKey = [this] { waits_.push_back(shop_.run.Console); };
  }

  void Buy(int count, float category, const std::string& prefix = "Item ") {
    for (int i = 1; i <= count; ++i)
      shop_.run.PurchaseList.Records.push_back({1, prefix + std::to_string(i), category});
  }
  // Lists the purchases, answering every wait with a key; returns the screens
  // seen at each wait, the last one being the final wait.
  const std::vector<Console>& List(size_t waits) {
    EXPECT_EQ(shop_.Drive(ListPurchases, std::string(waits, ' ')).How, Stop::Returned);
    EXPECT_EQ(shop_.host.KeysLeft(), 0u);
    EXPECT_EQ(waits_.size(), waits);
    return waits_;
  }

  WatchedRun shop_;
  std::vector<Console> waits_;
};

TEST_F(ListPurchasesTest, FrameAndNothingElseWithoutPurchases) {
  const Console& screen = List(1).back();
  EXPECT_TRUE(HasText(screen, 1, 33, "ITEMS PURCHASED", kFore));
  EXPECT_TRUE(HasText(screen, 2, 1, std::string(79, '\xC4'), kFore));
  EXPECT_TRUE(HasText(screen, 22, 1, std::string(79, '\xC4'), kFore));
  EXPECT_TRUE(HasText(screen, 23, 28, "Press Any Key to Continue...", kFore));
  for (int row = 3; row <= 21; ++row) EXPECT_TRUE(RowIs(screen, row, ""));
}

TEST_F(ListPurchasesTest, CategoryFillingTheFirstColumnGoesOnInTheSecond) {
  Buy(16, 1);
  const Console& screen = List(1).back();
  EXPECT_TRUE(RowIs(screen, 3, ""));
  EXPECT_TRUE(HasText(screen, 4, 1, "Weapons", kFore));
  EXPECT_TRUE(RowIs(screen, 5, ""));
  for (int k = 1; k <= 15; ++k) {
    EXPECT_TRUE(RowIs(screen, 5 + k, " 1  Item " + std::to_string(k)));
    EXPECT_TRUE(HasText(screen, 5 + k, 1, " 1  Item " + std::to_string(k), kAccent));
  }
  EXPECT_TRUE(HasText(screen, 4, 40, " 1  Item 16", kAccent));
  EXPECT_TRUE(RowIs(screen, 21, ""));
}

TEST_F(ListPurchasesTest, FullSecondColumnWaitsAndGoesOnAtRowThreeWithoutTheTitle) {
  Buy(33, 1);
  const std::vector<Console>& screens = List(2);
  const Console& first = screens[0];
  EXPECT_TRUE(HasText(first, 4, 40, " 1  Item 16", kAccent));
  EXPECT_TRUE(HasText(first, 20, 40, " 1  Item 32", kAccent));
  EXPECT_TRUE(RowIs(first, 21, ""));
  const Console& second = screens[1];
  EXPECT_TRUE(RowIs(second, 3, " 1  Item 33"));
  EXPECT_TRUE(HasText(second, 3, 1, " 1  Item 33", kAccent));
  for (int row = 4; row <= 21; ++row) EXPECT_TRUE(RowIs(second, row, ""));
  EXPECT_TRUE(HasText(second, 23, 28, "Press Any Key to Continue...", kFore));
}

TEST_F(ListPurchasesTest, NewCategoryAfterAFullPageStartsTheNextPageWithItsTitle) {
  Buy(32, 1);
  Buy(1, 2, "Shield ");
  const std::vector<Console>& screens = List(2);
  EXPECT_TRUE(HasText(screens[0], 20, 40, " 1  Item 32"));
  EXPECT_TRUE(RowIs(screens[1], 3, ""));
  EXPECT_TRUE(RowIs(screens[1], 4, "Armour"));
  EXPECT_TRUE(RowIs(screens[1], 6, " 1  Shield 1"));
}

TEST_F(ListPurchasesTest, TitleNeverBelowRowNineteen) {
  struct Case {
    int first_items;
    int title_row, title_column, item_row, item_column, next_row, next_column;
  } cases[] = {
      // The next row is 18: the title fits on row 19, its first item goes on row
      // 21 and the second on row 4 of the second column.
      {12, 19, 1, 21, 1, 4, 40},
      {13, 4, 40, 6, 40, 7, 40},  // the next row is 19: the second column opens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_items);
    shop_.run.PurchaseList.Records.clear();
    waits_.clear();
    Buy(c.first_items, 1);
    Buy(2, 3, "Tool ");
    const Console& screen = List(1).back();
    EXPECT_TRUE(HasText(screen, c.title_row, c.title_column, "Tools", kFore));
    EXPECT_TRUE(HasText(screen, c.item_row, c.item_column, " 1  Tool 1", kAccent));
    EXPECT_TRUE(HasText(screen, c.next_row, c.next_column, " 1  Tool 2", kAccent));
  }
}

TEST_F(ListPurchasesTest, CategoriesInCatalogueOrderAndThoseWithoutPurchasesLeaveNoTrace) {
  shop_.run.PurchaseList.Records = {{2, "Sword", 1}, {1, "Rope", 3}, {1, "Dagger", 1}, {-4, "Tent", 4}};
  const Console& screen = List(1).back();
  EXPECT_TRUE(RowIs(screen, 3, ""));
  EXPECT_TRUE(HasText(screen, 4, 1, "Weapons", kFore));
  EXPECT_TRUE(RowIs(screen, 5, ""));
  EXPECT_TRUE(HasText(screen, 6, 1, " 2  Sword", kAccent));
  EXPECT_TRUE(HasText(screen, 7, 1, " 1  Dagger", kAccent));
  EXPECT_TRUE(RowIs(screen, 8, ""));
  EXPECT_TRUE(HasText(screen, 9, 1, "Tools", kFore));
  EXPECT_TRUE(RowIs(screen, 10, ""));
  EXPECT_TRUE(HasText(screen, 11, 1, " 1  Rope", kAccent));
  EXPECT_TRUE(HasText(screen, 13, 1, "Camp", kFore));
  EXPECT_TRUE(RowIs(screen, 15, "-4  Tent"));
  for (int row = 16; row <= 21; ++row) EXPECT_TRUE(RowIs(screen, row, ""));
}

TEST_F(ListPurchasesTest, RecordsOfNoCategoryAreNotListed) {
  shop_.run.PurchaseList.Records = {{1, "Rope", 2.5f}, {1, "Lamp", 9}};
  const Console& screen = List(1).back();
  for (int row = 3; row <= 21; ++row) EXPECT_TRUE(RowIs(screen, row, ""));
}

}  // namespace
}  // namespace quorven
