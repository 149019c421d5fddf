// The return dialog: partial and whole returns, the refusals, the nested prompt.
#include "screens/return_item.h"

#include <gtest/gtest.h>

#include "screens/buy_item.h"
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

// Runs the ReturnItem dialog under scripted keys and compares the purchase records, Funds, bells
// and row 23 with what the return should leave. A test sets the records, then passes a script such
// as "1\r2\r": item 1, then the number 2, with Enter after either. ReturnOnTools shows category 1
// first and drives the dialog on that page. A refund is the number times the price in this table,
// so the expected Funds depend on these prices. Rope is sold in both categories and also begins a
// longer item name, which the refusal cases rely on.
testing::ShopSpec Shop() {
  return ColouredShop({
      {"Tools", {"Rope=1", "Rope, silk=10", "Lantern=2.5", "Torch=.5", "Gem=3e38"}},
      {"Camp", {"Rope=3"}},
  });
}

// Row 23 in the pause after an item never bought, and once the dialog is over.
constexpr const char* kNotPurchased = R"(
23|{f:ITEM RETURN -->}                {f:NOT PURCHASED   } {f:   }
)";
// The 15 cells of the dialog's label are now blanks in the shop's colour, and the cursor stands
// just after them, at column 16.
constexpr const char* kNotPurchasedAfter = R"(
23|{f:               }‸                {f:NOT PURCHASED   } {f:   }
)";

// The numbers follow the order of the Tools items in Shop(), counted from 1, and the key scripts
// type the same numbers: "4\r" picks Torch. Reordering that table means changing both.
enum Item { kRope = 1, kSilkRope, kLantern, kTorch, kGem };

// The return dialog on the screen of Tools, opened by its prompt.
testing::Outcome ReturnOnTools(WatchedRun& shop, std::string_view keys) {
  // Shown before the keys are typed, so the script is read by the dialog alone. Category 1 is
  // Tools, the first entry in Shop().
  const CategoryPage& page = shop.ShowCategory(1);
  return shop.Drive([&page](quorven::Run& run) { ReturnItem(run, page); }, keys);
}

// gtest builds a new fixture for every test, so records, bells and screen do not carry over
// between tests. Repeated Return calls inside one test do share them.
class ReturnItemTest : public ::testing::Test {
 protected:
  ReturnItemTest() : shop_(Shop()) { run().Funds = 10; }

  testing::Outcome Return(std::string_view keys) { return ReturnOnTools(shop_, keys); }
  quorven::Run& run() { return shop_.run; }
  std::vector<PurchaseRecord>& records() { return shop_.run.PurchaseList.Records; }

  WatchedRun shop_;
};

// Returning 2 of 5 ropes at 1 leaves 3 and raises Funds from 10 to 12. The torch record behind it
// shows that the order of the list is kept.
TEST_F(ReturnItemTest, PartOfTheQuantityStaysInItsSlot) {
  records() = {{5, "Rope", 1}, {1, "Torch", 1}};
  ASSERT_EQ(Return("1\r2\r").How, Stop::Returned);
  EXPECT_EQ(records(), (std::vector<PurchaseRecord>{{3, "Rope", 1}, {1, "Torch", 1}}));
  EXPECT_EQ(run().Funds, 12.0f);
  EXPECT_TRUE(ScreenMatches(GridOf(run().Console), R"(
23|{f:               }                {f:NUMBER RETURNED:} {f:   }
)",
                            kShopLooks));
  EXPECT_EQ(shop_.host.Bells, 0);
}

TEST_F(ReturnItemTest, DialogLabelsWhileAsking) {
  records() = {{5, "Rope", 1}};
  std::vector<Console> seen;
  // Copies the console before each key, since the live one goes on changing. The script has four
  // keys, so seen[2] is the screen just before "2" is read.
  shop_.host.BeforeKey = [&] { seen.push_back(run().Console); };
  Return("1\r2\r");
  // The first key is read at the item prompt, the third at the number prompt.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_TRUE(ScreenMatches(GridOf(seen[0]), R"(
23|{f:ITEM RETURN -->}                {f:INPUT SELECTION:} ‸
)",
                            kShopLooks));
  EXPECT_TRUE(ScreenMatches(GridOf(seen[2]), R"(
23|{f:ITEM RETURN -->}                {f:NUMBER RETURNED:} ‸{a:   }
)",
                            kShopLooks));
}

TEST_F(ReturnItemTest, WholeQuantityRemovesTheRecordAndTheListClosesUp) {
  // The second Rope record belongs to category 2 and must survive: a record is matched by name and
  // category together. Five ropes at 1 bring Funds from 10 to 15.
  records() = {{1, "Lantern", 1}, {5, "Rope", 1}, {2, "Torch", 1}, {3, "Rope", 2}};
  ASSERT_EQ(Return("1\r5\r").How, Stop::Returned);
  EXPECT_EQ(records(), (std::vector<PurchaseRecord>{{1, "Lantern", 1}, {2, "Torch", 1}, {3, "Rope", 2}}));
  EXPECT_EQ(run().Funds, 15.0f);
  EXPECT_TRUE(ScreenMatches(GridOf(run().Console), R"(
23|{f:               }                {f:NUMBER RETURNED:} {f:   }
)",
                            kShopLooks));

  // Bought again, the item gets a new record at the end of the list.
  shop_.Drive([this](quorven::Run& r) { BuyItem(r, shop_.page, kRope); }, "4\r");
  EXPECT_EQ(records().back(), (PurchaseRecord{4, "Rope", 1}));
  // Three records were left after the removal, and the new purchase makes four.
  EXPECT_EQ(records().size(), 4u);
}

TEST_F(ReturnItemTest, RemovalWorksBeyondTheFirstHundredRecords) {
  // The fillers are in category 9, so none can match an item of Tools. The 120th is then replaced
  // by two torches, the one record the dialog can find.
  for (int i = 1; i <= 150; ++i) records().push_back({1, "Item " + std::to_string(i), 9});
  records()[119] = {2, "Torch", 1};
  // Taken before the dialog runs, so that the comparison covers the order and content of all 149
  // records left.
  std::vector<PurchaseRecord> expected = records();
  expected.erase(expected.begin() + 119);
  ASSERT_EQ(Return("4\r2\r").How, Stop::Returned);
  EXPECT_EQ(records(), expected);
  EXPECT_EQ(run().Funds, 11.0f);
}

TEST_F(ReturnItemTest, RefusalsChangeNothing) {
  // One refused return: the state before it, the keys, and row 23 at two moments. The records and
  // Funds given here are also the ones expected afterwards.
  struct Case {
    const char* what;
    std::vector<PurchaseRecord> before;
    // Set per case because one refusal depends on it: a Gem refund of 3e38 fits a float, but added
    // to 1e38 it passes the largest float, about 3.4e38. Two Gems, 6e38, pass it by the refund
    // alone.
    float funds;
    const char* keys;
    const char* message;  // row 23 in the pause, then after the dialog
    // The message blanks only three cells of the typed answer, so a longer one shows its tail: of
    // "-1e39" the "39" remains in the accent colour.
    const char* after;
  } cases[] = {
      {"never bought", {{2, "Torch", 1}}, 10, "1\r1\r", kNotPurchased, kNotPurchasedAfter},
      {"only a longer name bought", {{2, "Rope, silk", 1}}, 10, "1\r1\r", kNotPurchased, kNotPurchasedAfter},
      {"only bought in another category", {{2, "Rope", 2}}, 10, "1\r1\r", kNotPurchased, kNotPurchasedAfter},
      {"more than bought",
       {{2, "Rope", 1}},
       10,
       "1\r3\r",
       R"(
23|{f:ITEM RETURN -->}                {f:  TOO MANY!     } {f:   }
)",
       R"(
23|{f:               }                {f:  TOO MANY!     } {f:   }
)"},
      {"refund beyond the range",
       {{2, "Gem", 1}},
       10,
       "5\r2\r",
       R"(
23|{f:ITEM RETURN -->}                {f:  TOO MANY!     } {f:   }
)",
       R"(
23|{f:               }                {f:  TOO MANY!     } {f:   }
)"},
      {"new Funds beyond the range",
       {{1, "Gem", 1}},
       1e38f,
       "5\r1\r",
       R"(
23|{f:ITEM RETURN -->}                {f:  TOO MANY!     } {f:   }
)",
       R"(
23|{f:               }                {f:  TOO MANY!     } {f:   }
)"},
      {"number beyond the range",
       {{2, "Rope", 1}},
       10,
       "1\r-1e39\r",
       R"(
23|{f:ITEM RETURN -->}                {f:  TOO MANY!     } {f:   }{a:39}
)",
       R"(
23|{f:               }                {f:  TOO MANY!     } {f:   }{a:39}
)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new run for each case, so the counts of one bell and one pause below belong to this case
    // alone.
    WatchedRun shop(Shop());
    shop.run.Funds = c.funds;
    shop.run.PurchaseList.Records = c.before;
    ASSERT_EQ(ReturnOnTools(shop, c.keys).How, Stop::Returned);
    EXPECT_EQ(shop.host.Bells, 1);
    // An ASSERT, because the next check reads AtPauses[0], which needs a pause to have happened.
    ASSERT_EQ(shop.host.Pauses, std::vector<PauseLength>{PauseLength::Long});
    EXPECT_TRUE(ScreenMatches(GridOf(shop.host.AtPauses[0]), c.message, kShopLooks));
    // The message stays until the prompt's label covers it; the dialog's label goes.
    EXPECT_TRUE(ScreenMatches(GridOf(shop.run.Console), c.after, kShopLooks));
    EXPECT_EQ(shop.run.PurchaseList.Records, c.before);
    EXPECT_EQ(shop.run.Funds, c.funds);
  }
}

// The usual arithmetic runs backwards: 3 - (-2) gives 5 lanterns, and 10 + (-2 * 2.5) gives Funds
// of 5.
TEST_F(ReturnItemTest, NegativeNumberReturnedTakesMoneyAndRaisesTheQuantity) {
  records() = {{3, "Lantern", 1}};
  ASSERT_EQ(Return("3\r-2\r").How, Stop::Returned);
  EXPECT_EQ(records(), (std::vector<PurchaseRecord>{{5, "Lantern", 1}}));
  EXPECT_EQ(run().Funds, 5.0f);
}

TEST_F(ReturnItemTest, FractionalQuantitiesReturnExactly) {
  records() = {{2.5f, "Torch", 1}};
  Return("4\r.5\r");
  EXPECT_EQ(records(), (std::vector<PurchaseRecord>{{2, "Torch", 1}}));
  EXPECT_EQ(run().Funds, 10.25f);
}

TEST_F(ReturnItemTest, NoNumberReturnedEndsTheDialog) {
  records() = {{3, "Rope", 1}};
  struct Case {
    const char* keys;
    const char* screen;
  };
  // An empty answer, a zero and a word all end the dialog without a bell. Of "none" the last
  // letter stays on screen, as only three cells of the answer are blanked.
  for (Case c : {Case{"1\r\r", R"(
23|{f:               }‸                {f:NUMBER RETURNED:} {f:   }
)"},
                 Case{"1\r0\r", R"(
23|{f:               }‸                {f:NUMBER RETURNED:} {f:   }
)"},
                 Case{"1\rnone\r", R"(
23|{f:               }‸                {f:NUMBER RETURNED:} {f:   }{a:e}
)"}}) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(Return(c.keys).How, Stop::Returned);
    EXPECT_TRUE(ScreenMatches(GridOf(run().Console), c.screen, kShopLooks));
  }
  // Checked once after the loop: the three dialogs shared this run, so a change made by any of
  // them would show here.
  EXPECT_EQ(records(), (std::vector<PurchaseRecord>{{3, "Rope", 1}}));
  EXPECT_EQ(run().Funds, 10.0f);
  EXPECT_EQ(shop_.host.Bells, 0);
}

// Each answer gets its own run, so the two keys counted as left, "1" and Enter, come from this
// script only.
TEST(ReturnItem, NoItemNamedEndsTheDialogAtOnce) {
  for (const char* answer : {"\r", "D\r", "d\r"}) {
    SCOPED_TRACE(answer);
    WatchedRun shop(Shop());
    shop.run.Funds = 10;
    shop.run.PurchaseList.Records = {{3, "Rope", 1}};
    ASSERT_EQ(ReturnOnTools(shop, std::string(answer) + "1\r").How, Stop::Returned);
    // The number returned is not asked for: its keys are still waiting.
    EXPECT_EQ(shop.host.KeysLeft(), 2u);
    EXPECT_TRUE(ScreenMatches(GridOf(shop.run.Console), R"(
23|{f:               }‸                {f:INPUT SELECTION:} {a:   }
)",
                              kShopLooks));
    EXPECT_EQ(shop.run.PurchaseList.Records, (std::vector<PurchaseRecord>{{3, "Rope", 1}}));
    EXPECT_EQ(shop.run.Funds, 10.0f);
    EXPECT_EQ(shop.host.Bells, 0);
  }
}

TEST_F(ReturnItemTest, ReturnInsideReturnRunsToItsEndFirst) {
  records() = {{5, "Rope", 1}, {2, "Torch", 1}};
  // "R" at the item prompt: a second dialog returns the torches, then the first
  // dialog's prompt is asked again and returns one rope.
  ASSERT_EQ(Return("R\r4\r2\r1\r1\r").How, Stop::Returned);
  // Both torches went, so their record is gone, and one of five ropes was returned: Funds are 10 +
  // 2 * .5 + 1 = 12.
  EXPECT_EQ(records(), (std::vector<PurchaseRecord>{{4, "Rope", 1}}));
  EXPECT_EQ(run().Funds, 12.0f);
  EXPECT_EQ(shop_.host.KeysLeft(), 0u);
}

// The quit leaves the dialog as RunEnded, which Drive reports as Stop::Ended, and the record is
// untouched.
TEST_F(ReturnItemTest, QuitInsideTheDialogEndsTheRun) {
  records() = {{5, "Rope", 1}};
  EXPECT_EQ(Return("q\r").How, Stop::Ended);
  EXPECT_EQ(records(), (std::vector<PurchaseRecord>{{5, "Rope", 1}}));
}

TEST_F(ReturnItemTest, TheItemPromptTakesTheScreensItemsOnly) {
  records() = {{5, "Rope", 1}};
  // Tools shows 5 items: 6 is refused with the bell, and item 1 is asked for again.
  ASSERT_EQ(Return("6\r1\r1\r").How, Stop::Returned);
  // The single bell is the refusal of 6; the return that follows rings none.
  EXPECT_EQ(shop_.host.Bells, 1);
  EXPECT_EQ(records(), (std::vector<PurchaseRecord>{{4, "Rope", 1}}));
  EXPECT_EQ(shop_.host.KeysLeft(), 0u);
}

}  // namespace
}  // namespace quorven
