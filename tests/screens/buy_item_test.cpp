// The purchase dialog: costs against Funds, records merged by their own item only,
// and the refusals.
#include "screens/buy_item.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The three ropes of Tools differ just by a suffix or by case, which tells exact matching from
// looser kinds. Sack has an empty price and costs nothing, and the huge prices of Gem and Dust can
// push a cost past single precision.
testing::ShopSpec Shop() {
  return ColouredShop({
      {"Tools",
       {"Rope=1", "Rope, silk=10", "rope=2", "Torch=.01", "Lantern=2.5", "Oil.lamp*2=1.5", "Sack=", "Gem=3e38",
        "Dust=1e30", "Chalk=.1"}},
      {"Camp", {"Rope=3"}},
  });
}

// Item numbers within Tools, counted from 1, so the names must keep the order of the list in
// Shop().
enum Item { kRope = 1, kSilkRope, kLowerRope, kTorch, kLantern, kOilLamp, kSack, kGem, kDust, kChalk };

class BuyItemTest : public ::testing::Test {
 protected:
  BuyItemTest() : shop_(Shop()) { shop_.ShowCategory(1); }

  // Runs one purchase dialog on the page on show at the time of the call: after ShowCategory(2),
  // item 1 is the Rope of Camp. Funds and records carry over from one call to the next within a
  // test.
  testing::Outcome Buy(int item, std::string_view keys) {
    return shop_.Drive([this, item](quorven::Run& r) { BuyItem(r, shop_.page, item); }, keys);
  }
  quorven::Run& run() { return shop_.run; }
  const std::vector<PurchaseRecord>& records() { return shop_.run.PurchaseList.Records; }

  WatchedRun shop_;
};

TEST_F(BuyItemTest, CostEqualToFundsIsAccepted) {
  struct Case {
    float funds;
    int item;
    const char* typed;
    float quantity;
  } cases[] = {
      {7.5f, kLantern, "3\r", 3},
      {0.3f, kChalk, "3\r", 3},  // 0.1 times 3 at full precision is the single 0.3
      {12.5f, kLantern, "5 pieces\r", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The cases share one run. Without the clearing, the last case would add its 5 lanterns to the
    // first case's 3 and find a record of 8.
    run().PurchaseList.Records.clear();
    run().Funds = c.funds;
    ASSERT_EQ(Buy(c.item, c.typed).How, Stop::Returned);
    EXPECT_EQ(run().Funds, 0.0f);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0], (PurchaseRecord{c.quantity, shop_.page.Items[c.item].Name, 1}));
  }
  EXPECT_EQ(shop_.host.Bells, 0);
}

TEST_F(BuyItemTest, PromptLabelAndAnswerOnRow23) {
  run().Funds = 100;
  // The label fills columns 32 to 47 and the answer starts at 49, so blanking 49 to 51 removes "3
  // p" and leaves "ieces". The number at the front of the answer is the quantity.
  Buy(kRope, "3 pieces\r");
  const Console& screen = run().Console;
  // The first three columns of the answer are blanked, the rest stays as echoed.
  EXPECT_TRUE(ScreenMatches(GridOf(screen), R"(
23|                               {f:  NUMBER WANTED:} {f:   }{a:ieces}
)",
                            kShopLooks));
  EXPECT_EQ(records()[0].Quantity, 3.0f);
  EXPECT_EQ(run().Funds, 97.0f);
}

TEST_F(BuyItemTest, SameItemTwiceKeepsItsSlotAfterItemsBoughtInBetween) {
  run().Funds = 100;
  Buy(kRope, "3\r");
  Buy(kTorch, "1\r");
  Buy(kLantern, "2\r");
  // Adds to the first record, 3 + 2 = 5, instead of opening a fourth at the end.
  Buy(kRope, "2\r");
  ASSERT_EQ(records().size(), 3u);
  EXPECT_EQ(records()[0], (PurchaseRecord{5, "Rope", 1}));
  EXPECT_EQ(records()[1], (PurchaseRecord{1, "Torch", 1}));
  EXPECT_EQ(records()[2], (PurchaseRecord{2, "Lantern", 1}));
}

TEST_F(BuyItemTest, RecordsAreMatchedByTheirOwnItemOnly) {
  run().Funds = 100;
  Buy(kSilkRope, "1\r");
  Buy(kRope, "2\r");       // "Rope" is part of "Rope, silk" but is another item
  Buy(kLowerRope, "4\r");  // names are compared case for case
  shop_.ShowCategory(2);
  Buy(1, "3\r");  // the same name in another category
  // Back to Tools, so that the next Rope joins the record of category 1, 2 + 1 = 3, and not the
  // one from Camp.
  shop_.ShowCategory(1);
  Buy(kRope, "1\r");
  ASSERT_EQ(records().size(), 4u);
  EXPECT_EQ(records()[0], (PurchaseRecord{1, "Rope, silk", 1}));
  EXPECT_EQ(records()[1], (PurchaseRecord{3, "Rope", 1}));
  EXPECT_EQ(records()[2], (PurchaseRecord{4, "rope", 1}));
  EXPECT_EQ(records()[3], (PurchaseRecord{3, "Rope", 2}));
}

TEST_F(BuyItemTest, AnyQuantityAndNameAreKeptFaithfully) {
  run().Funds = 10;
  Buy(kLantern, "-2\r");  // a negative quantity pays out
  EXPECT_EQ(run().Funds, 15.0f);
  Buy(kOilLamp, "0.5\r");
  Buy(kOilLamp, ".25\r");
  Buy(kSack, "1e20\r");
  Buy(kSack, "1e20\r");
  Buy(kLantern, "1\r");
  // The Lantern record goes from -2 to -1 and keeps its slot. Funds run 10 + 5 = 15, less 1.125
  // for the lamps and 2.5 for the lantern.
  ASSERT_EQ(records().size(), 3u);
  EXPECT_EQ(records()[0], (PurchaseRecord{-1, "Lantern", 1}));
  EXPECT_EQ(records()[1], (PurchaseRecord{0.75f, "Oil.lamp*2", 1}));
  EXPECT_EQ(records()[2], (PurchaseRecord{2e20f, "Sack", 1}));
  EXPECT_EQ(run().Funds, 11.375f);  // 0.75 lamps at 1.5, 1 lantern at 2.5; the sacks are free
}

TEST_F(BuyItemTest, NothingWantedEndsTheDialogQuietly) {
  // Each answer comes to zero: one without a number at its front counts as 0, and 1e-60 is too
  // small for single precision.
  for (const char* typed : {"\r", "0\r", "abc\r", "-0\r", "1e-60\r"}) {
    SCOPED_TRACE(typed);
    run().Funds = 5;
    ASSERT_EQ(Buy(kRope, typed).How, Stop::Returned);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(run().Funds, 5.0f);
  }
  EXPECT_EQ(shop_.host.Bells, 0);
  EXPECT_TRUE(shop_.host.Pauses.empty());
}

TEST_F(BuyItemTest, CostAboveFundsIsRefusedAndAskedAgain) {
  run().Funds = 5;
  // Three lanterns cost 7.5 against 5, so the dialog rings, pauses and asks again; two cost
  // exactly 5 and go through.
  ASSERT_EQ(Buy(kLantern, "3\r2\r").How, Stop::Returned);
  EXPECT_EQ(shop_.host.Bells, 1);
  ASSERT_EQ(shop_.host.Pauses, std::vector<PauseLength>{PauseLength::Medium});
  EXPECT_TRUE(ScreenMatches(GridOf(shop_.host.AtPauses[0]), R"(
23|                               {f:INSUFFICENT FUNDS!  }
)",
                            kShopLooks));
  EXPECT_EQ(run().Funds, 0.0f);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Quantity, 2.0f);
  // The message's 18 blanks cover the two columns the label does not.
  EXPECT_TRUE(ScreenMatches(GridOf(run().Console), R"(
23|                               {f:  NUMBER WANTED:    }
)",
                            kShopLooks));
}

TEST_F(BuyItemTest, ValuesSinglePrecisionCannotHoldAreRefused) {
  struct Case {
    const char* what;
    float funds;
    int item;
    const char* typed;
    std::vector<PurchaseRecord> before;
    const char* message;  // row 23 in the pause: what the message leaves of the answer stays
  } cases[] = {
      {"cost beyond the range", 3e38f, kDust, "1e10\r", {}, "23|                               INSUFFICENT FUNDS!  0"},
      {"negative cost beyond the range", 1, kGem, "-2\r", {}, "23|                               INSUFFICENT FUNDS!  "},
      {"new Funds beyond the range", 1e38f, kGem, "-1\r", {}, "23|                               INSUFFICENT FUNDS!  "},
      {"quantity beyond the range", 1, kSack, "1e39\r", {}, "23|                               INSUFFICENT FUNDS!  9"},
      {"recorded quantity beyond the range",
       1,
       kSack,
       "2e38\r",
       {{2e38f, "Sack", 1}},
       "23|                               INSUFFICENT FUNDS!  8"},
  };
  // Single precision ends near 3.4e38. The Dust costs 1e30 times 1e10 = 1e40, -2 Gems cost -6e38,
  // -1 Gem would raise Funds from 1e38 to 4e38, and the Sack record would reach 2e38 + 2e38 =
  // 4e38. The quantity 1e39 is itself too large, although Sacks are free.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a run of its own, since the checks count one bell and read the first pause.
    WatchedRun shop(Shop());
    shop.ShowCategory(1);
    shop.run.Funds = c.funds;
    shop.run.PurchaseList.Records = c.before;
    // The dialog asks again after the refusal, and the added 0 ends it without a purchase.
    ASSERT_EQ(shop.Drive([&](quorven::Run& r) { BuyItem(r, shop.page, c.item); }, std::string(c.typed) + "0\r").How,
              Stop::Returned);
    EXPECT_EQ(shop.host.Bells, 1);
    ASSERT_EQ(shop.host.AtPauses.size(), 1u);
    EXPECT_TRUE(ScreenMatches(GridOf(shop.host.AtPauses[0]), c.message));
    EXPECT_EQ(shop.run.Funds, c.funds);
    EXPECT_EQ(shop.run.PurchaseList.Records, c.before);
  }
}

TEST_F(BuyItemTest, NewItemRefusedWhenTheListIsFull) {
  for (size_t i = 1; i <= kPurchaseListCapacity; ++i)
    run().PurchaseList.Records.push_back({1, "Item " + std::to_string(i), 9});
  const std::vector<PurchaseRecord> full = records();
  run().Funds = 10;
  // Unlike a cost above Funds, a full list ends the dialog after the pause: no second answer is
  // typed here, yet it returns.
  ASSERT_EQ(Buy(kRope, "2\r").How, Stop::Returned);
  EXPECT_EQ(shop_.host.Bells, 1);
  ASSERT_EQ(shop_.host.Pauses, std::vector<PauseLength>{PauseLength::Medium});
  EXPECT_TRUE(ScreenMatches(GridOf(shop_.host.AtPauses[0]), R"(
23|                               {f:LIST FULL!      } {f:   }
)",
                            kShopLooks));
  EXPECT_EQ(records(), full);
  EXPECT_EQ(run().Funds, 10.0f);

  // An item that already has its record can still be bought.
  run().PurchaseList.Records.back() = {1, "Rope", 1};
  // Adding to a record takes no new slot: 1 + 2 = 3 in the last one, at a cost of 2.
  Buy(kRope, "2\r");
  EXPECT_EQ(records().back(), (PurchaseRecord{3, "Rope", 1}));
  EXPECT_EQ(records().size(), kPurchaseListCapacity);
  EXPECT_EQ(run().Funds, 8.0f);
}

TEST_F(BuyItemTest, ItemZeroNamesNoItem) {
  run().Funds = 10;
  // The dialog returns before it reads a key, so both typed keys remain.
  Buy(0, "3\r");
  EXPECT_EQ(shop_.host.KeysLeft(), 2u);
  EXPECT_TRUE(records().empty());
}

}  // namespace
}  // namespace quorven
