// A run that cannot load its shop: the message on a cleared screen, the bell,
// exit status 1, no title screen, and the note for standard error.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/shop_folder.h"
#include "frame/fatal_note.h"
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
// loading would wait for a key at the title screen. In the note expected for
// standard error, FOLDER stands for the shop's folder.
void ExpectStartUpEnds(const ShopFolder& shop, const std::string& message, std::string note) {
  FakeHost host;
  quorven::Run run(host);
  run.ShopFolder = shop.Path();
  run.Console.MoveCursor(12, 30);
  run.Console.WriteText("left over");
  RunOutcome outcome{-1, ""};
  try {
    outcome = RunProgram(run);
  } catch (const testing::ScriptExhausted&) {
    ADD_FAILURE() << "the run went on past loading\n" << ScreenDump(run.Console);
    return;
  }
  for (size_t at; (at = note.find("FOLDER")) != std::string::npos;) note.replace(at, 6, shop.Path().string());
  EXPECT_EQ(FatalNote(run, outcome), note);
  EXPECT_EQ(ShopMissing(outcome), message == "Cannot Find QUORVEN.CFG!");
  EXPECT_EQ(outcome.FatalMessage, message);
  EXPECT_EQ(outcome.ExitStatus, 1);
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
  ExpectStartUpEnds(shop, "Cannot Find QUORVEN.CFG!", "");  // the hint for it names the folder in full
}

TEST(StartUp, AMissingCategoryFileIsNamedAsWritten) {
  ShopFolder shop;
  shop.WriteConfig({"weapons.dat", "armour.dat", "Lost Tools.dat ", "FOOD.DAT", "GEAR.DAT"});
  for (const char* name : {"WEAPONS.DAT", "ARMOUR.DAT", "FOOD.DAT", "GEAR.DAT"})
    shop.WriteLines(name, {name, "Rope=1"});
  ExpectStartUpEnds(shop, "Cannot Find Lost Tools.dat !",
                    "quorven: FOLDER/QUORVEN.CFG line 6: Cannot Find Lost Tools.dat !\n"
                    "quorven: 'quorven --check FOLDER' lists every problem\n");
}

// Bytes of the files reach standard error as the glyphs the screen shows, and
// no control character does.
TEST(StartUp, AMissingNameIsToldOnStandardErrorInItsGlyphs) {
  ShopFolder shop;
  shop.WriteConfig(
      {"\x1b]2;x\x07"
       "CAF\x82.DAT"});
  ExpectStartUpEnds(shop,
                    "Cannot Find \x1b]2;x\x07"
                    "CAF\x82.DAT!",
                    "quorven: FOLDER/QUORVEN.CFG line 4: Cannot Find ?]2;x?CAFé.DAT!\n"
                    "quorven: 'quorven --check FOLDER' lists every problem\n");
}

TEST(StartUp, AFileThatCannotBeReadEndsTheRunWithItsReason) {
  ShopFolder shop;
  shop.WriteConfig({"WEAPONS.DAT", "ARMOUR"});
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2"});
  shop.WriteLines("ARMOUR/PLATE.DAT", {"Plate", "Plate mail=400"});
  ExpectStartUpEnds(shop, "ARMOUR: is a directory",
                    "quorven: FOLDER/QUORVEN.CFG line 5: ARMOUR: is a directory\n"
                    "quorven: 'quorven --check FOLDER' lists every problem\n");
}

TEST(StartUp, AQuorvenCfgThatIsAFolderIsNoMissingOne) {
  ShopFolder shop;
  shop.Write("QUORVEN.CFG/WEAPONS.DAT", "Weapons\r\n");
  ExpectStartUpEnds(shop, "QUORVEN.CFG: is a directory", "quorven: FOLDER/QUORVEN.CFG: is a directory\n");
}

TEST(StartUp, AShopBeyondTheLimitsEndsTheRunNamingFileAndLine) {
  ShopFolder shop;
  shop.WriteConfig({"WEAPONS.DAT"});
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2", "Sword, long", "Spear=1"});
  ExpectStartUpEnds(shop, "WEAPONS.DAT line 3: item line has no \"=\"",
                    "quorven: FOLDER/WEAPONS.DAT line 3: item line has no \"=\"\n"
                    "quorven: 'quorven --check FOLDER' lists every problem\n");
}

TEST(StartUp, TheFileIsNamedAsFoundAndQuorvenCfgLineAsItIs) {
  ShopFolder shop;
  shop.WriteLines("quorven.cfg", {"COLOUR=10", "ACCENT=40", "x", "WEAPONS.DAT"});
  ExpectStartUpEnds(shop, "QUORVEN.CFG line 2: accent colour 40 is outside 0 to 31",
                    "quorven: FOLDER/quorven.cfg line 2: accent colour 40 is outside 0 to 31\n"
                    "quorven: 'quorven --check FOLDER' lists every problem\n");
}

// A problem of QUORVEN.CFG as a whole, found once it is open, is told without
// a line and with the way to list every problem.
TEST(StartUp, AQuorvenCfgTooShortIsToldWithoutALine) {
  ShopFolder shop;
  shop.WriteLines("QUORVEN.CFG", {"COLOUR=10", "ACCENT=14"});
  ExpectStartUpEnds(shop, "QUORVEN.CFG: no category file (needs at least 4 lines)",
                    "quorven: FOLDER/QUORVEN.CFG: no category file (needs at least 4 lines)\n"
                    "quorven: 'quorven --check FOLDER' lists every problem\n");
}

// After loading a fatal message has no file to name; after the farewell
// standard error says nothing.
TEST(StartUp, OtherEndsOfTheRunAndTheNoteForThem) {
  FakeHost host;
  quorven::Run run(host);
  EXPECT_EQ(FatalNote(run, RunOutcome{1, "Cannot draw \x1b here"}), "quorven: Cannot draw ? here\n");
  EXPECT_EQ(FatalNote(run, RunOutcome{0, ""}), "");
}

TEST(StartUp, TheCheckCommandAsItIsTyped) {
  struct Case {
    const char* Folder;
    const char* Command;
  } cases[] = {
      {".", "quorven --check"},
      {"shop", "quorven --check shop"},
      {"../shops/caf\xC3\xA9-1", "quorven --check ../shops/caf\xC3\xA9-1"},
      {"My Shop", "quorven --check \"My Shop\""},
      {"a\"b$c", "quorven --check \"a\\\"b\\$c\""},
      {"-shop", "quorven --check -- -shop"},
      {"new\nline", "quorven --check \"new?line\""},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckCommand(c.Folder), c.Command) << c.Folder;
}

}  // namespace
}  // namespace quorven
