// Row 24 while the purchase and return dialogs ask about an item: its name,
// price and note, cut to 79 columns.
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

// 80 characters of note: after "Tent  10  " the row has room for 69.
const std::string kLongNote = std::string(60, 'x') + "0123456789ABCDEFGHIJ";
// 75 characters: with two blanks and a price of two the row is full.
const std::string kLongName = std::string(65, 'n') + "0123456789";

// An entry is a name, a price after the first = and a note after the first ^, so later signs of
// both kinds stay in the note, as in Chain mail. The Item numbers below rely on this order, so a
// new entry has to go into both places.
testing::ShopSpec Shop() {
  // The blank after \xAB also ends the hex escape, which would otherwise swallow a letter from a
  // to f. The price text of Stabling is 11 + 64 = 75 characters; with the 8 of the name and two
  // blanks that makes 85, too long for 79.
  return ColouredShop(
      {{"Gear",
        {"Chain mail=75^AC 5, 40 lb = heavy ^ rusty", "Rope=1", "Tent=10^" + kLongNote, "Sack=1^holds 1\xAB cubic feet",
         "Oil=.5^", "=3^no name", kLongName + "=10^gone", kLongName + "X=10^gone",
         "Stabling=5 a night, " + std::string(64, 'p'), kLongName + std::string(10, 'z') + "=1"}}});
}

// Counted from 1 in the order of the entries in Shop(), and handed to BuyItem as they are.
enum Item {
  kChainMail = 1,
  kRope,
  kTent,
  kSack,
  kOil,
  kNameless,
  kFullRow,
  kNoRoomForThePrice,
  kLongPrice,
  kLongerThanTheRow
};

// Runs the dialog with the keys and keeps the screen as it stood at each key read.
struct Dialog {
  // The key hook holds a pointer to this object, so a Dialog must stay where it was built and not
  // be copied or moved.
  explicit Dialog(bool show_notes) : shop(Shop()) {
    shop.ShowCategory(1);
    shop.run.Options.ShowNotes = show_notes;
    shop.run.Funds = 1000;
    shop.host.BeforeKey = [this] { seen.push_back(shop.run.Console); };
  }
  WatchedRun shop;
  // One whole copy for each key read, Enter included: seen[0] is the screen before the first key,
  // seen[2] the one after two keys.
  std::vector<Console> seen;
};

TEST(ItemNotes, PurchaseDialogNamesTheItemWhileItAsks) {
  // The brace is left open for each case to add its ending and close it. A price of 10 still fits
  // at 75 + 2 + 2 = 79; with the X it would take 80, so the price goes.
  const std::string n75 = "24|{f:" + kLongName;
  struct Case {
    const char* What;
    int Item;
    std::string Row24;  // while NUMBER WANTED is asked
  } cases[] = {
      {"note with = and ^ in it", kChainMail, "24|{f:Chain mail  75  AC 5, 40 lb = heavy ^ rusty}"},
      {"no note: name and price", kRope, "24|{f:Rope  1}"},
      {"long note cut to 79", kTent, "24|{f:Tent  10  " + std::string(60, 'x') + "012345678}"},
      {"code page 437 glyphs", kSack, "24|{f:Sack  1  holds 1½ cubic feet}"},
      {"price as the list shows it, empty note", kOil, "24|{f:Oil  0.5}"},
      {"empty name", kNameless, "24|{f:  3  no name}"},
      {"name and price fill the row: no note", kFullRow, n75 + "  10}"},
      {"a price that cannot be whole is left out", kNoRoomForThePrice, n75 + "X}"},
      {"a long price text left out whole", kLongPrice, "24|{f:Stabling}"},
      {"a name longer than the row is cut", kLongerThanTheRow, n75 + "zzzz}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Dialog dialog(true);
    ASSERT_EQ(dialog.shop.Drive([&](quorven::Run& r) { BuyItem(r, dialog.shop.page, c.Item); }, "1\r").How,
              Stop::Returned);
    ASSERT_FALSE(dialog.seen.empty());
    // This copy predates the 1, so the row has to be written before the dialog waits for its
    // number.
    EXPECT_TRUE(ScreenMatches(GridOf(dialog.seen[0]), std::string("\n") + c.Row24 + "\n", kShopLooks));
    // Blank again once the dialog has ended.
    EXPECT_TRUE(ScreenMatches(GridOf(dialog.shop.run.Console), "\n24|\n", kShopLooks));
  }
}

TEST(ItemNotes, NoteStaysThroughARefusalAndGoesWhenNothingIsWanted) {
  Dialog dialog(true);
  // One Chain mail costs 75, so the 1 is refused with a pause and the 0 then ends the dialog.
  dialog.shop.run.Funds = 5;
  ASSERT_EQ(dialog.shop.Drive([&](quorven::Run& r) { BuyItem(r, dialog.shop.page, kChainMail); }, "1\r0\r").How,
            Stop::Returned);
  ASSERT_EQ(dialog.shop.host.AtPauses.size(), 1u);
  EXPECT_TRUE(ScreenMatches(GridOf(dialog.shop.host.AtPauses[0]), R"(
23|                               {f:INSUFFICENT FUNDS!  }
24|{f:Chain mail  75  AC 5, 40 lb = heavy ^ rusty}
)",
                            kShopLooks));
  EXPECT_TRUE(ScreenMatches(GridOf(dialog.shop.run.Console), "\n24|\n", kShopLooks));
}

TEST(ItemNotes, ReturnDialogShowsTheNoteOfTheItemNamed) {
  Dialog dialog(true);
  // Two are held; after one is returned the first field must be 1, as the last check of this test
  // expects.
  dialog.shop.run.PurchaseList.Records = {{2, "Chain mail", 1}};
  ASSERT_EQ(dialog.shop.Drive([&](quorven::Run& r) { ReturnItem(r, dialog.shop.page); }, "1\r1\r").How, Stop::Returned);
  // The first key is read at the item prompt, the third at the number prompt.
  ASSERT_GE(dialog.seen.size(), 3u);
  // No item has been named at this point, so there is no note to show.
  EXPECT_TRUE(ScreenMatches(GridOf(dialog.seen[0]), "\n24|\n", kShopLooks));
  EXPECT_TRUE(ScreenMatches(GridOf(dialog.seen[2]), R"(
23|{f:ITEM RETURN -->}                {f:NUMBER RETURNED:} ‸{a:   }
24|{f:Chain mail  75  AC 5, 40 lb = heavy ^ rusty}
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
    // Copied before the dialog runs, so row 24 is compared with whatever it held and need not be
    // blank.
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
