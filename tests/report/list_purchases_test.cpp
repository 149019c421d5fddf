// The on-screen list of purchases: frame, the placement of titles and item lines
// in two columns, and the page waits.
#include "report/purchases_report.h"

#include <gtest/gtest.h>

#include "support/console_grid.h"
#include "support/shop_colours.h"
#include "support/watching_host.h"

namespace quorven {
namespace {

using testing::ColouredShop;
using testing::GridOf;
using testing::kShopLooks;
using testing::ScreenMatches;
using testing::Stop;
using testing::WatchedRun;

testing::ShopSpec Shop() { return ColouredShop({{"Weapons", {}}, {"Armour", {}}, {"Tools", {}}, {"Camp", {}}}); }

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
  EXPECT_TRUE(ScreenMatches(GridOf(List(1).back()), R"(
 1|                                {f:ITEMS PURCHASED}
 2|{f:───────────────────────────────────────────────────────────────────────────────}
 3|
 4|
 5|
 6|
 7|
 8|
 9|
10|
11|
12|
13|
14|
15|
16|
17|
18|
19|
20|
21|
22|{f:───────────────────────────────────────────────────────────────────────────────}
23|                           {f:Press Any Key to Continue...}
24|‸
25|
)",
                            kShopLooks));
}

TEST_F(ListPurchasesTest, CategoryFillingTheFirstColumnGoesOnInTheSecond) {
  Buy(16, 1);
  EXPECT_TRUE(ScreenMatches(GridOf(List(1).back()), R"(
 3|
 4|{f:Weapons}                                {a: 1  Item 16}
 5|
 6|{a: 1  Item 1}
 7|{a: 1  Item 2}
 8|{a: 1  Item 3}
 9|{a: 1  Item 4}
10|{a: 1  Item 5}
11|{a: 1  Item 6}
12|{a: 1  Item 7}
13|{a: 1  Item 8}
14|{a: 1  Item 9}
15|{a: 1  Item 10}
16|{a: 1  Item 11}
17|{a: 1  Item 12}
18|{a: 1  Item 13}
19|{a: 1  Item 14}
20|{a: 1  Item 15}
21|
)",
                            kShopLooks));
}

// After the second column is full the list waits, blanks the page and goes on
// at row 3 of column 1: with the same category's next item, without its title,
// or with the next category's title on row 4.
TEST_F(ListPurchasesTest, AFullPageWaitsAndTheNextPageGoesOn) {
  // 32 items of Weapons fill both columns of the first page.
  constexpr const char* kFullPage = R"(
 3|
 4|{f:Weapons}                                {a: 1  Item 16}
 5|                                       {a: 1  Item 17}
 6|{a: 1  Item 1}                             {a: 1  Item 18}
 7|{a: 1  Item 2}                             {a: 1  Item 19}
 8|{a: 1  Item 3}                             {a: 1  Item 20}
 9|{a: 1  Item 4}                             {a: 1  Item 21}
10|{a: 1  Item 5}                             {a: 1  Item 22}
11|{a: 1  Item 6}                             {a: 1  Item 23}
12|{a: 1  Item 7}                             {a: 1  Item 24}
13|{a: 1  Item 8}                             {a: 1  Item 25}
14|{a: 1  Item 9}                             {a: 1  Item 26}
15|{a: 1  Item 10}                            {a: 1  Item 27}
16|{a: 1  Item 11}                            {a: 1  Item 28}
17|{a: 1  Item 12}                            {a: 1  Item 29}
18|{a: 1  Item 13}                            {a: 1  Item 30}
19|{a: 1  Item 14}                            {a: 1  Item 31}
20|{a: 1  Item 15}                            {a: 1  Item 32}
21|
)";
  struct Case {
    const char* what;
    PurchaseRecord next;  // bought after the 32
    const char* next_page;
  } cases[] = {
      {"the same category goes on", {1, "Item 33", 1}, R"(
 3|{a: 1  Item 33}
 4|
 5|
 6|
 7|
 8|
 9|
10|
11|
12|
13|
14|
15|
16|
17|
18|
19|
20|
21|
22|{f:───────────────────────────────────────────────────────────────────────────────}
23|                           {f:Press Any Key to Continue...}
)"},
      {"a new category starts with its title", {1, "Shield 1", 2}, R"(
 3|
 4|{f:Armour}
 5|
 6|{a: 1  Shield 1}
 7|
 8|
 9|
10|
11|
12|
13|
14|
15|
16|
17|
18|
19|
20|
21|
)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shop_.run.PurchaseList.Records.clear();
    waits_.clear();
    Buy(32, 1);
    shop_.run.PurchaseList.Records.push_back(c.next);
    const std::vector<Console>& screens = List(2);
    EXPECT_TRUE(ScreenMatches(GridOf(screens[0]), kFullPage, kShopLooks));
    EXPECT_TRUE(ScreenMatches(GridOf(screens[1]), c.next_page, kShopLooks));
  }
}

TEST_F(ListPurchasesTest, TitleNeverBelowRowNineteen) {
  struct Case {
    int first_items;
    const char* screen;
  } cases[] = {
      // The next row is 18: the title fits on row 19, its first item goes on row
      // 21 and the second on row 4 of the second column.
      {12, R"(
 3|
 4|{f:Weapons}                                {a: 1  Tool 2}
 5|
 6|{a: 1  Item 1}
 7|{a: 1  Item 2}
 8|{a: 1  Item 3}
 9|{a: 1  Item 4}
10|{a: 1  Item 5}
11|{a: 1  Item 6}
12|{a: 1  Item 7}
13|{a: 1  Item 8}
14|{a: 1  Item 9}
15|{a: 1  Item 10}
16|{a: 1  Item 11}
17|{a: 1  Item 12}
18|
19|{f:Tools}
20|
21|{a: 1  Tool 1}
)"},
      // The next row is 19: the second column opens.
      {13, R"(
 3|
 4|{f:Weapons}                                {f:Tools}
 5|
 6|{a: 1  Item 1}                             {a: 1  Tool 1}
 7|{a: 1  Item 2}                             {a: 1  Tool 2}
 8|{a: 1  Item 3}
 9|{a: 1  Item 4}
10|{a: 1  Item 5}
11|{a: 1  Item 6}
12|{a: 1  Item 7}
13|{a: 1  Item 8}
14|{a: 1  Item 9}
15|{a: 1  Item 10}
16|{a: 1  Item 11}
17|{a: 1  Item 12}
18|{a: 1  Item 13}
19|
20|
21|
)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_items);
    shop_.run.PurchaseList.Records.clear();
    waits_.clear();
    Buy(c.first_items, 1);
    Buy(2, 3, "Tool ");
    EXPECT_TRUE(ScreenMatches(GridOf(List(1).back()), c.screen, kShopLooks));
  }
}

TEST_F(ListPurchasesTest, CategoriesInCatalogueOrderAndThoseWithoutPurchasesLeaveNoTrace) {
  shop_.run.PurchaseList.Records = {{2, "Sword", 1}, {1, "Rope", 3}, {1, "Dagger", 1}, {-4, "Tent", 4}};
  EXPECT_TRUE(ScreenMatches(GridOf(List(1).back()), R"(
 3|
 4|{f:Weapons}
 5|
 6|{a: 2  Sword}
 7|{a: 1  Dagger}
 8|
 9|{f:Tools}
10|
11|{a: 1  Rope}
12|
13|{f:Camp}
14|
15|{a:-4  Tent}
16|
17|
18|
19|
20|
21|
)",
                            kShopLooks));
}

TEST_F(ListPurchasesTest, RecordsOfNoCategoryAreNotListed) {
  shop_.run.PurchaseList.Records = {{1, "Rope", 2.5f}, {1, "Lamp", 9}};
  EXPECT_TRUE(ScreenMatches(GridOf(List(1).back()), R"(
 3|
 4|
 5|
 6|
 7|
 8|
 9|
10|
11|
12|
13|
14|
15|
16|
17|
18|
19|
20|
21|
)",
                            kShopLooks));
}

}  // namespace
}  // namespace quorven
