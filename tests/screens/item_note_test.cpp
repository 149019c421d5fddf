// Item notes on row 24 while the purchase and return dialogs ask about an item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/buy_item.h"
#include "screens/return_item.h"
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

// 90 characters of note: the row shows the first 79.
const std::string kLongNote = std::string(70, 'x') + "0123456789ABCDEFGHIJ";

testing::ShopSpec Shop() {
  return ColouredShop({{"Gear",
                        {"Chain mail=75^AC 5, 40 lb = heavy ^ rusty", "Rope=1", "Tent=10^" + kLongNote,
                         "Sack=1^holds 1\xAB cubic feet"}}});
}

enum Item { kChainMail = 1, kRope, kTent, kSack };

// Runs the dialog with the keys and keeps the screen as it stood at each key read.
struct Dialog {
  explicit Dialog(bool show_notes) : shop(Shop()) {
    shop.ShowCategory(1);
    shop.run.Options.ShowNotes = show_notes;
    shop.run.Funds = 1000;
    shop.host.BeforeKey = [this] { seen.push_back(shop.run.Console); };
  }
  WatchedRun shop;
  std::vector<Console> seen;
};

TEST(ItemNotes, PurchaseDialogShowsTheNoteWhileItAsks) {
  struct Case {
    const char* What;
    int Item;
    const char* Row24;  // while NUMBER WANTED is asked
  } cases[] = {
      {"note with = and ^ in it", kChainMail, "24|{f:AC 5, 40 lb = heavy ^ rusty}"},
      {"no note", kRope, "24|"},
      {"long note cut to 79", kTent,
       "24|{f:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx012345678}"},
      {"code page 437 glyphs", kSack, "24|{f:holds 1½ cubic feet}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Dialog dialog(true);
    ASSERT_EQ(dialog.shop.Drive([&](quorven::Run& r) { BuyItem(r, dialog.shop.page, c.Item); }, "1\r").How,
              Stop::Returned);
    ASSERT_FALSE(dialog.seen.empty());
    EXPECT_TRUE(ScreenMatches(GridOf(dialog.seen[0]), std::string("\n") + c.Row24 + "\n", kShopLooks));
    // Blank again once the dialog has ended.
    EXPECT_TRUE(ScreenMatches(GridOf(dialog.shop.run.Console), "\n24|\n", kShopLooks));
  }
}

TEST(ItemNotes, NoteStaysThroughARefusalAndGoesWhenNothingIsWanted) {
  Dialog dialog(true);
  dialog.shop.run.Funds = 5;
  ASSERT_EQ(dialog.shop.Drive([&](quorven::Run& r) { BuyItem(r, dialog.shop.page, kChainMail); }, "1\r0\r").How,
            Stop::Returned);
  ASSERT_EQ(dialog.shop.host.AtPauses.size(), 1u);
  EXPECT_TRUE(ScreenMatches(GridOf(dialog.shop.host.AtPauses[0]), R"(
23|                               {f:INSUFFICENT FUNDS!  }
24|{f:AC 5, 40 lb = heavy ^ rusty}
)",
                            kShopLooks));
  EXPECT_TRUE(ScreenMatches(GridOf(dialog.shop.run.Console), "\n24|\n", kShopLooks));
}

TEST(ItemNotes, ReturnDialogShowsTheNoteOfTheItemNamed) {
  Dialog dialog(true);
  dialog.shop.run.PurchaseList.Records = {{2, "Chain mail", 1}};
  ASSERT_EQ(dialog.shop.Drive([&](quorven::Run& r) { ReturnItem(r, dialog.shop.page); }, "1\r1\r").How, Stop::Returned);
  // The first key is read at the item prompt, the third at the number prompt.
  ASSERT_GE(dialog.seen.size(), 3u);
  EXPECT_TRUE(ScreenMatches(GridOf(dialog.seen[0]), "\n24|\n", kShopLooks));
  EXPECT_TRUE(ScreenMatches(GridOf(dialog.seen[2]), R"(
23|{f:ITEM RETURN -->}                {f:NUMBER RETURNED:} ‸{a:   }
24|{f:AC 5, 40 lb = heavy ^ rusty}
)",
                            kShopLooks));
  EXPECT_TRUE(ScreenMatches(GridOf(dialog.shop.run.Console), "\n24|\n", kShopLooks));
  EXPECT_EQ(dialog.shop.run.PurchaseList.Records, (std::vector<PurchaseRecord>{{1, "Chain mail", 1}}));
}

TEST(ItemNotes, WithoutTheOptionRow24IsNeverWritten) {
  for (bool returning : {false, true}) {
    SCOPED_TRACE(returning ? "return" : "purchase");
    Dialog dialog(false);
    dialog.shop.run.PurchaseList.Records = {{2, "Chain mail", 1}};
    const std::vector<Console> before{dialog.shop.run.Console};
    if (returning)
      dialog.shop.Drive([&](quorven::Run& r) { ReturnItem(r, dialog.shop.page); }, "1\r1\r");
    else
      dialog.shop.Drive([&](quorven::Run& r) { BuyItem(r, dialog.shop.page, kChainMail); }, "1\r");
    for (const Console& screen : dialog.seen)
      for (int column = 1; column <= kColumns; ++column)
        EXPECT_EQ(screen.At(24, column), before[0].At(24, column)) << "column " << column;
  }
}

}  // namespace
}  // namespace quorven
