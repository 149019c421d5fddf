// A run that cannot load its shop: the message on a cleared screen, the bell,
// exit status 1, and no title screen.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/shop_folder.h"
#include "frame/run_program.h"
#include "support/fake_host.h"
#include "support/screen_check.h"

namespace quorven {
namespace {

using testing::FakeHost;
using testing::HasText;
using testing::RowIs;
using testing::ScreenDump;
using testing::ShopFolder;

// Runs the program on the folder with no keys typed; a run that got past
// loading would wait for a key at the title screen.
void ExpectStartUpEnds(const ShopFolder& shop, const std::string& message) {
  FakeHost host;
  quorven::Run run(host);
  run.ShopFolder = shop.Path();
  run.Console.MoveCursor(12, 30);
  run.Console.WriteText("left over");
  int status = -1;
  try {
    status = RunProgram(run).ExitStatus;
  } catch (const testing::ScriptExhausted&) {
    ADD_FAILURE() << "the run went on past loading\n" << ScreenDump(run.Console);
    return;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(host.Bells, 1);
  EXPECT_TRUE(HasText(run.Console, 1, 1, message, 7, 0));
  EXPECT_TRUE(RowIs(run.Console, 1, message));
  for (int row = 2; row <= 25; ++row) EXPECT_TRUE(RowIs(run.Console, row, "")) << ScreenDump(run.Console);
  EXPECT_EQ(run.Console.CursorRow(), 2);
  EXPECT_EQ(run.Console.CursorColumn(), 1);
  EXPECT_TRUE(host.Pauses.empty());
}

TEST(StartUp, WithoutQuorvenCfgSaysSo) {
  ShopFolder shop;
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2"});
  ExpectStartUpEnds(shop, "Cannot Find QUORVEN.CFG!");
}

TEST(StartUp, AMissingCategoryFileIsNamedAsWritten) {
  ShopFolder shop;
  shop.WriteConfig({"weapons.dat", "armour.dat", "Lost Tools.dat ", "FOOD.DAT", "GEAR.DAT"});
  for (const char* name : {"WEAPONS.DAT", "ARMOUR.DAT", "FOOD.DAT", "GEAR.DAT"})
    shop.WriteLines(name, {name, "Rope=1"});
  ExpectStartUpEnds(shop, "Cannot Find Lost Tools.dat !");
}

TEST(StartUp, AFileThatCannotBeReadEndsTheRunWithItsReason) {
  ShopFolder shop;
  shop.WriteConfig({"WEAPONS.DAT", "ARMOUR"});
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2"});
  shop.WriteLines("ARMOUR/PLATE.DAT", {"Plate", "Plate mail=400"});
  ExpectStartUpEnds(shop, "ARMOUR: is a directory");
}

TEST(StartUp, AShopBeyondTheLimitsEndsTheRunNamingFileAndLine) {
  ShopFolder shop;
  shop.WriteConfig({"WEAPONS.DAT"});
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2", "Sword, long", "Spear=1"});
  ExpectStartUpEnds(shop, "WEAPONS.DAT line 3: item line has no \"=\"");
}

}  // namespace
}  // namespace quorven
