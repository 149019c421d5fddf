// --check with --purse: the purse's problems in the shop's form, the
// purchases the shop no longer sells warned of, the purse never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/support/shell_command.h"
#include "e2e/support/shop_fixture.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The checker's output and exit status, run in the shop's folder.
std::pair<std::string, int> Check(const TempFolder& shop, const std::string& options) {
  return Capture("cd '" + shop.Path().string() + "' && '" + terminal::RealProgram() + "' --check " + options + " .",
                 Streams::OutputAndError);
}

TEST(PurseCheck, WarnsOfPurchasesTheShopNoLongerSells) {
  TempFolder shop;
  shop.WriteFile("QUORVEN.CFG", "COLOUR=10\r\nACCENT=14\r\n-\r\nWEAPONS.DAT\r\nGEAR.DAT\r\n");
  shop.WriteFile("WEAPONS.DAT", "Arms\r\nAxe, battle=5\r\nDagger=2\r\n\r\nLance=15\r\n");
  shop.WriteFile("GEAR.DAT", "Gear\r\nRope=1\r\n");
  const std::string purse =
      "QUORVEN PURSE 1\nmoney 490\nconverter no\n"
      "purchase 2 1 Weapons\tAxe, battle\n"  // a category renamed: found by its number
      "purchase 1 7 Gear\tRope\n"            // a category moved: found by its title
      "purchase 1 1 Weapons\tLance\n"        // after the empty line: never offered
      "purchase 1 2 Gear\tRope, silk\n"
      "purchase 1 1 Arms\tdagger\n";  // names are compared whole, case for case
  shop.WriteFile("party.purse", purse);
  const auto [output, status] = Check(shop, "--purse=party.purse");
  EXPECT_EQ(output,
            "WEAPONS.DAT:4: warning: empty line ends the list: line 5 is never offered\n"
            "party.purse:6: warning: \"Lance\" is no longer sold in Weapons: it is kept, and cannot be returned\n"
            "party.purse:7: warning: \"Rope, silk\" is no longer sold in Gear: it is kept, and cannot be returned\n"
            "party.purse:8: warning: \"dagger\" is no longer sold in Arms: it is kept, and cannot be returned\n"
            "quorven: 0 errors, 4 warnings\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Slurp(shop.Path() / "party.purse"), purse);
}

TEST(PurseCheck, ABrokenPurseIsAnErrorOnItsLine) {
  TempFolder shop;
  WriteSmallShop(shop);
  shop.WriteFile("party.purse", "QUORVEN PURSE 1\nmoney 490\nconverter no\npurchase 2 1 Weapons\n");
  EXPECT_EQ(Check(shop, "--purse party.purse"),
            std::make_pair(std::string("party.purse:4: error: the purchase has no TAB between the category title and "
                                       "the item name\nquorven: 1 error, 0 warnings\n"),
                           1));
  EXPECT_EQ(
      Check(shop, "--purse=lost.purse"),
      std::make_pair(std::string("lost.purse: error: No such file or directory\nquorven: 1 error, 0 warnings\n"), 1));
  EXPECT_FALSE(std::filesystem::exists(shop.Path() / "lost.purse"));
  EXPECT_FALSE(std::filesystem::exists(shop.Path() / "lost.purse.lock"));
}

}  // namespace
}  // namespace quorven::e2e
