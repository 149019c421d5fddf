// Whole runs with a purse in memory: a new purse and one that goes on, each
// change kept before the screen shows it, found coins, a purse that cannot be
// written, and purchases from a shop that has changed since.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/run_program.h"
#include "run/purse_binding.h"
#include "support/memory_purse.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::HasText;
using testing::MemoryPurse;
using testing::RowIs;
using testing::ScreenDump;
using testing::Session;
using testing::ShopSpec;
using testing::Stop;
using testing::TextAt;

constexpr int kFore = 3;

ShopSpec Shop() {
  ShopSpec shop;
  shop.ForeColor = kFore;
  shop.AccentColor = 14;
  shop.Categories = {{"Weapons", {"Axe, battle=7^two-handed", "Dagger=2"}}, {"Provisions", {"Rations=.5"}}};
  return shop;
}

bool OnFinances(const Session& s) { return HasText(s.Screen(), 11, 25, "FINANCES:"); }
bool OnCategory(const Session& s) { return HasText(s.Screen(), 1, 2, "MENU:"); }
bool OnMainMenu(const Session& s) { return HasText(s.Screen(), 1, 36, "MAIN MENU"); }

// A session whose run keeps its purse in memory; resumed from `saved` when given.
struct PurseSession : Session {
  explicit PurseSession(const PurseContents* saved = nullptr, ShopSpec shop = Shop()) : Session(shop) {
    run.Purse = &purse;
    if (saved) run.SavedPurse = *saved;
  }
  MemoryPurse purse;
};

TEST(PurseFlow, ANewPurseKeepsTheFinancesAndEachChangeBeforeTheNextKeyOrPause) {
  PurseSession s;
  int checked = 0;
  auto kept_as_shown = [&] {
    if (OnFinances(s)) {
      EXPECT_EQ(s.purse.Tries, 0);  // nothing is kept before the finances are entered
      return;
    }
    if (s.purse.Tries == 0) return;  // the title screen
    EXPECT_EQ(s.purse.Last(), PurseOf(s.run)) << ScreenDump(s.Screen());
    ++checked;
  };
  s.host.BeforeKey = kept_as_shown;
  s.host.DuringPause = kept_as_shown;
  // Title; 100 gold; Weapons: 2 axes, 1 dagger, 1 axe returned, a dagger
  // refused (too many back); back to the main menu.
  EXPECT_EQ(s.Play("x100\r1\r1\r2\r2\r1\rr\r1\r1\rr\r2\r5\r\r").How, Stop::OutOfKeys);
  EXPECT_GT(checked, 20);
  EXPECT_TRUE(OnMainMenu(s));
  ASSERT_EQ(s.purse.Kept.size(), 4u);  // the finances, two purchases, one return
  EXPECT_EQ(s.purse.Kept[0], (PurseContents{100, false, {}}));
  EXPECT_EQ(s.purse.Last(),
            (PurseContents{91, false, {{1, 1, "Weapons", "Axe, battle"}, {1, 1, "Weapons", "Dagger"}}}));
}

// The category screen's first row and the printed report, as a run shows them.
struct Shown {
  std::string MoneyRow;
  std::vector<std::vector<std::string>> Printed;
};

Shown ShownBy(PurseSession& s, const std::string& keys) {
  Shown shown;
  s.host.BeforeKey = [&] {
    if (OnCategory(s)) shown.MoneyRow = TextAt(s.Screen(), 1, 1, 80);
  };
  EXPECT_EQ(s.Play(keys).How, Stop::OutOfKeys);
  shown.Printed = s.host.PrintJobs;
  return shown;
}

TEST(PurseFlow, APurseThatWasThereGoesFromTheTitleToTheMainMenuAsItWasLeft) {
  // Through the converter: 1 pp, 12 gp, 3 ep, 4 sp, 5 cp; then an axe and a
  // ration and a half, the list printed.
  PurseSession first;
  const Shown before = ShownBy(first, "x0\r1\r12\r3\r4\r5\r1\r1\r1\r\r2\r1\r1.5\r\rD\r2\r1\r");
  ASSERT_FALSE(before.MoneyRow.empty());
  ASSERT_EQ(before.Printed.size(), 1u);
  EXPECT_NE(std::find(before.Printed[0].begin(), before.Printed[0].end(), "COPPER:  14 "), before.Printed[0].end())
      << ::testing::PrintToString(before.Printed[0]);

  PurseSession again(&first.purse.Kept.back());
  int keys = 0;
  again.host.BeforeKey = [&] {
    if (++keys == 2) {
      EXPECT_TRUE(OnMainMenu(again)) << ScreenDump(again.Screen());
    }
  };
  EXPECT_EQ(again.Play("x").How, Stop::OutOfKeys);
  EXPECT_EQ(keys, 2);
  EXPECT_EQ(again.purse.Tries, 0);  // nothing changed, nothing written

  PurseSession resumed(&first.purse.Kept.back());
  const Shown after = ShownBy(resumed, "x1\r\r2\r\rD\r2\r1\r");
  EXPECT_EQ(after.MoneyRow, before.MoneyRow);
  EXPECT_EQ(after.Printed, before.Printed);
}

TEST(PurseFlow, FOnTheMainMenuAddsFoundCoinsTypedOrThroughTheConverter) {
  const PurseContents saved{10, false, {}};
  PurseSession s(&saved);
  bool saw_finances = false;
  s.host.BeforeKey = [&] { saw_finances = saw_finances || OnFinances(s); };
  // 5 gold typed; then 1 platinum through the converter; then 2.5 typed.
  EXPECT_EQ(s.Play("xF\r5\r").How, Stop::OutOfKeys);
  EXPECT_TRUE(saw_finances);
  EXPECT_TRUE(OnMainMenu(s));
  EXPECT_EQ(s.run.Funds, 15);
  EXPECT_EQ(s.Drive(ChooseCategory, "f\r0\r1\r0\r0\r0\r0\rF\r2.5\r").How, Stop::OutOfKeys);
  ASSERT_EQ(s.purse.Kept.size(), 3u);
  EXPECT_EQ(s.purse.Kept[0], (PurseContents{15, false, {}}));
  EXPECT_EQ(s.purse.Kept[1], (PurseContents{20, true, {}}));
  EXPECT_EQ(s.purse.Kept[2], (PurseContents{22.5f, true, {}}));  // a typed entry after: still the converter's
  EXPECT_EQ(s.host.Bells, 0);

  // A sum beyond single precision is refused, and the finances asked afresh.
  const PurseContents rich{3e38f, false, {}};
  PurseSession r(&rich);
  EXPECT_EQ(r.Play("xF\r3e38\r0\r0\r0\r0\r0\r0\r").How, Stop::OutOfKeys);
  EXPECT_EQ(r.host.Bells, 1);
  EXPECT_EQ(r.purse.Last(), (PurseContents{3e38f, true, {}}));
}

TEST(PurseFlow, FIsRefusedWithoutAPurseAndOnACategoryScreen) {
  Session plain(Shop());
  Session untouched(Shop());
  EXPECT_EQ(plain.Play("x5\rF\rf\r").How, Stop::OutOfKeys);
  EXPECT_EQ(untouched.Play("x5\r").How, Stop::OutOfKeys);
  EXPECT_EQ(plain.host.Bells, 2);
  EXPECT_EQ(ScreenDump(plain.Screen()), ScreenDump(untouched.Screen()));
  EXPECT_EQ(plain.run.Funds, 5);

  const PurseContents saved{10, false, {}};
  PurseSession s(&saved);
  EXPECT_EQ(s.Play("x1\rF\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.host.Bells, 1);
  EXPECT_TRUE(OnCategory(s));
}

std::string NoticeRow(const std::string& text) { return (text + std::string(79, ' ')).substr(0, 79); }

TEST(PurseFlow, AChangeNotKeptIsToldOnRow24AndEveryLaterChangeTriesAgain) {
  PurseSession s;
  s.purse.FailWith = "No space left on device";
  EXPECT_EQ(s.Play("x100\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.purse.Tries, 1);
  EXPECT_TRUE(HasText(s.Screen(), 24, 1, NoticeRow("PURSE NOT SAVED: No space left on device"), kFore));

  // Told again on each screen drawn, cut to 79 columns, UTF-8 words as glyphs.
  s.purse.FailWith = "Permission denied: caf\xC3\xA9 " + std::string(80, 'x');
  auto browse = [](quorven::Run& run) { BrowseCategory(run, 1); };
  EXPECT_EQ(s.Drive(browse, "1\r1\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.purse.Tries, 2);
  EXPECT_TRUE(RowIs(s.Screen(), 24, NoticeRow("PURSE NOT SAVED: Permission denied: caf\x82 " + std::string(80, 'x'))));

  // Kept at last: the row is blank again, and the purse holds both purchases.
  s.purse.FailWith.clear();
  EXPECT_EQ(s.Drive(browse, "2\r1\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.purse.Tries, 3);
  EXPECT_TRUE(RowIs(s.Screen(), 24, ""));
  EXPECT_EQ(s.purse.Last(),
            (PurseContents{91, false, {{1, 1, "Weapons", "Axe, battle"}, {1, 1, "Weapons", "Dagger"}}}));
}

TEST(PurseFlow, QWhileAChangeIsNotKeptWarnsAndASecondQQuits) {
  PurseSession s;
  s.purse.FailWith = "Read-only file system";
  auto browse = [](quorven::Run& run) { BrowseCategory(run, 1); };
  EXPECT_EQ(s.Play("x100\r1\rq\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.purse.Tries, 2);  // the finances, and once more at "Q"
  EXPECT_TRUE(HasText(s.Screen(), 24, 1, NoticeRow("PURSE NOT SAVED - Q again quits, anything else goes on"), kFore));

  // Anything else goes on, and the warning gives way to the notice.
  EXPECT_EQ(s.Drive(browse, "2\r0\r").How, Stop::OutOfKeys);
  EXPECT_TRUE(RowIs(s.Screen(), 24, NoticeRow("PURSE NOT SAVED: Read-only file system")));
  // A "Q" after another answer warns afresh; the "Q" right after it quits.
  EXPECT_EQ(s.Drive(browse, "Q\r2\r0\rQ\rQ\r").How, Stop::Ended);
  EXPECT_EQ(s.purse.Tries, 4);
  EXPECT_EQ(s.host.KeysLeft(), 0u);

  // Kept when "Q" tries again: the run ends at once.
  PurseSession t;
  t.purse.FailWith = "Read-only file system";
  EXPECT_EQ(t.Play("x100\r").How, Stop::OutOfKeys);
  t.purse.FailWith.clear();
  const testing::Outcome end = t.Drive(ChooseCategory, "Q\r");
  EXPECT_EQ(end.How, Stop::Ended);
  EXPECT_EQ(end.ExitStatus, 0);
  EXPECT_EQ(t.purse.Last(), (PurseContents{100, false, {}}));
}

TEST(PurseFlow, AnItemsNoteTakesRow24WhileItsDialogAsksThenTheNoticeComesBack) {
  PurseSession s;
  s.run.Options.ShowNotes = true;
  s.purse.FailWith = "Disk quota exceeded";
  bool saw_note = false;
  s.host.BeforeKey = [&] { saw_note = saw_note || RowIs(s.Screen(), 24, "Axe, battle  7  two-handed"); };
  EXPECT_EQ(s.Play("x100\r1\r1\r1\r").How, Stop::OutOfKeys);
  EXPECT_TRUE(saw_note);
  EXPECT_TRUE(RowIs(s.Screen(), 24, NoticeRow("PURSE NOT SAVED: Disk quota exceeded")));
}

TEST(PurseFlow, AShopChangedSinceKeepsEveryPurchaseAndReturnsOnlyWhatItSells) {
  // The axe's category was "Arms"; the flail is no longer sold.
  const PurseContents saved{0, false, {{2, 1, "Arms", "Axe, battle"}, {1, 1, "Weapons", "Flail"}}};
  PurseSession s(&saved);
  std::vector<std::string> listed;
  s.host.BeforeKey = [&] {
    if (HasText(s.Screen(), 1, 33, "ITEMS PURCHASED"))
      for (int row = 3; row <= 21; ++row) listed.push_back(TextAt(s.Screen(), row, 1, 20));
  };
  // Return an axe at today's price; a return of the dagger is refused; list.
  EXPECT_EQ(s.Play("x1\rr\r1\r1\rr\r2\r1\rD\r").How, Stop::OutOfKeys);
  EXPECT_EQ(s.run.Funds, 7);
  EXPECT_EQ(s.purse.Last(), (PurseContents{7, false, {{1, 1, "Arms", "Axe, battle"}, {1, 0, "Weapons", "Flail"}}}));
  EXPECT_EQ(s.purse.Kept.size(), 1u);
  // The shop's own "Weapons" holds nothing bought: both stand under their saved titles.
  ASSERT_GE(listed.size(), 8u);
  EXPECT_EQ(listed[1], "Arms                ");
  EXPECT_EQ(listed[3], " 1  Axe, battle     ");
  EXPECT_EQ(listed[5], "Weapons             ");
  EXPECT_EQ(listed[7], " 1  Flail           ");
}

}  // namespace
}  // namespace quorven
