// The purse through the real program: carried across runs with found coins
// added, killed at random moments while keys are typed fast, one run at a
// time, and no file written anywhere without it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

namespace fs = std::filesystem;
using terminal::RealProgram;
using terminal::SessionOptions;
using terminal::TerminalSession;

SessionOptions OnPurse(const TempFolder& shop, const fs::path& purse) {
  return SessionOptions().In(shop.Path()).Run({RealProgram(), "--purse=" + purse.string()});
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// From the title of a run on a purse that is there: straight to the main menu.
::testing::AssertionResult ResumedToMainMenu(TerminalSession& session) {
  if (auto title = session.WaitForText(4, 38, "QUORVEN"); !title) return title;
  session.Type("x");
  return session.WaitForTexts({{1, 36, "MAIN MENU"}, {23, 32, "INPUT SELECTION:"}});
}

TEST(PurseOnTerminal, CarriedAcrossTwoRunsWithFoundCoinsAdded) {
  TempFolder shop;
  WriteSmallShop(shop);
  const fs::path purse = shop.Path() / "ana.purse";
  std::string money_row, list;
  {
    TerminalSession first(OnPurse(shop, purse));
    ASSERT_TRUE(ToMainMenu(first, "100"));
    first.Type("1\r1\r2\r2\r1\r");  // 2 daggers, a long sword
    ASSERT_TRUE(first.WaitForText(1, 47, "81.000"));
    money_row = first.RowText(1);
    first.Type("D\r");
    ASSERT_TRUE(first.WaitForText(1, 33, "ITEMS PURCHASED"));
    list = first.ScreenDump();
    first.Type(" \rQ\r");
    ASSERT_TRUE(first.WaitForExit());
    EXPECT_EQ(first.ExitStatus(), 0);
  }
  EXPECT_EQ(Contents(purse),
            "QUORVEN PURSE 1\nmoney 81\nconverter no\n"
            "purchase 2 1 Weapons\tDagger\npurchase 1 1 Weapons\tLong Sword\n");

  TerminalSession second(OnPurse(shop, purse));
  ASSERT_TRUE(ResumedToMainMenu(second));
  second.Type("1\r");
  ASSERT_TRUE(second.WaitForText(1, 47, "81.000"));
  EXPECT_EQ(second.RowText(1), money_row);
  second.Type("D\r");
  ASSERT_TRUE(second.WaitForText(1, 33, "ITEMS PURCHASED"));
  EXPECT_EQ(second.ScreenDump(), list);
  // Found coins: 21 gold typed, then 1 platinum through the converter.
  second.Type(" \rF\r");
  ASSERT_TRUE(second.WaitForText(11, 25, "FINANCES:"));
  second.Type("21\r");
  ASSERT_TRUE(second.WaitForText(1, 36, "MAIN MENU"));
  second.Type("f\r0\r1\r0\r0\r0\r0\r1\r");
  ASSERT_TRUE(second.WaitForText(1, 40, "MONEY: 107.000"));
  EXPECT_EQ(Contents(purse),
            "QUORVEN PURSE 1\nmoney 107\nconverter yes\n"
            "purchase 2 1 Weapons\tDagger\npurchase 1 1 Weapons\tLong Sword\n");
}

TEST(PurseOnTerminal, ASecondRunOnAPurseInUseIsRefusedBeforeTheScreen) {
  TempFolder shop;
  WriteSmallShop(shop);
  const fs::path purse = shop.Path() / "party.purse";
  TerminalSession first(OnPurse(shop, purse));
  ASSERT_TRUE(ToMainMenu(first, "50"));
  const std::string kept = Contents(purse);

  TerminalSession second(OnPurse(shop, purse));
  ASSERT_TRUE(second.WaitForExit());
  EXPECT_EQ(second.ExitStatus(), 1);
  EXPECT_FALSE(second.AltScreen());
  EXPECT_NE(second.Output().find(purse.string()), std::string::npos) << second.Output();
  EXPECT_EQ(Contents(purse), kept);

  // Free again once the first has gone, even killed.
  first.Kill();
  TerminalSession third(OnPurse(shop, purse));
  ASSERT_TRUE(ResumedToMainMenu(third));
}

// The money on a category screen's money line, or nothing on another screen.
std::optional<float> MoneyShown(const TerminalSession& session) {
  if (!session.HasText(1, 2, "MENU:")) return std::nullopt;
  return std::stof(session.TextAt(1, 47, 16));
}

TEST(PurseOnTerminal, KilledAtRandomMomentsWhileKeysAreTypedFastNothingShownIsLost) {
  TempFolder shop;
  WriteSmallShop(shop);
  const fs::path purse = shop.Path() / "busy.purse";
  {
    TerminalSession first(OnPurse(shop, purse));
    ASSERT_TRUE(ToMainMenu(first, "10000"));
    first.Kill();
  }
  std::mt19937 random(20270102);
  float shown = 10000;
  int compared = 0;
  for (int run = 0; run < 30; ++run) {
    TerminalSession session(OnPurse(shop, purse));
    ASSERT_TRUE(ResumedToMainMenu(session)) << "run " << run;
    session.Type("1\r");
    ASSERT_TRUE(session.WaitForText(1, 2, "MENU:"));
    // Every restart shows at least all the last one had shown: daggers only
    // cost, so its money is never more than the money shown before the kill.
    const std::optional<float> loaded = MoneyShown(session);
    ASSERT_TRUE(loaded);
    EXPECT_LE(*loaded, shown) << "run " << run;
    shown = *loaded;
    for (int k = 0; k < 12; ++k) session.Type("1\r1\r");
    session.WaitFor([] { return false; }, std::chrono::milliseconds(random() % 25));
    session.Kill();
    session.WaitForExit();
    if (const std::optional<float> last = MoneyShown(session)) {
      shown = *last;
      ++compared;
    }
  }
  EXPECT_GT(compared, 20);
  EXPECT_LT(shown, 10000 - 2 * 30);  // purchases were made and kept meanwhile
}

// Every file under the folder with its size and time of change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Listing(const fs::path& folder) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
  return files;
}

TEST(PurseOnTerminal, TheDefaultRunWritesNoFileAnywhere) {
  TempFolder shop, work, home;
  WriteSmallShop(shop);
  const auto shop_before = Listing(shop.Path()), work_before = Listing(work.Path()), home_before = Listing(home.Path());
  TerminalSession session(
      SessionOptions().In(work.Path()).Env("HOME", home.Path().string()).Run({RealProgram(), shop.Path().string()}));
  ASSERT_TRUE(ToMainMenu(session, "100"));
  session.Type("1\r1\r2\rR\r1\r1\r\rF\r");  // a purchase, a return; F refused
  ASSERT_TRUE(session.WaitForText(1, 36, "MAIN MENU"));
  session.Type("Q\r");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_EQ(Listing(shop.Path()), shop_before);
  EXPECT_EQ(Listing(work.Path()), work_before);
  EXPECT_EQ(Listing(home.Path()), home_before);
}

}  // namespace
}  // namespace quorven::e2e
