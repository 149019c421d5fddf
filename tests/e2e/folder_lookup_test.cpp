// The real program in a shop folder of thousands of files whose category files
// QUORVEN.CFG names in the wrong letter case: every one is found, at start-up
// and by --check.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::RealProgram;
using terminal::SessionOptions;
using terminal::TerminalSession;

constexpr int kOtherFiles = 3000;

// 50 categories in "Goods" and "goods/Sub", named in QUORVEN.CFG in lower case,
// among thousands of other files.
void WriteCrowdedShop(const TempFolder& shop) {
  std::filesystem::create_directories(shop.Path() / "Goods" / "Sub");
  std::string config = DosLines({"COLOUR=10", "ACCENT=14", "x"});
  for (int category = 1; category <= 50; ++category) {
    char file[32], named[32];
    const char* folder = category % 2 == 0 ? "Goods/Sub" : "Goods";
    std::snprintf(file, sizeof file, "%s/CAT%02d.DAT", folder, category);
    std::snprintf(named, sizeof named, "%s\\cat%02d.dat", category % 2 == 0 ? "goods\\sub" : "goods", category);
    shop.WriteFile(file, DosLines({"Goods " + std::to_string(category), "Rope=1"}));
    config += std::string(named) + "\r\n";
  }
  shop.WriteFile("QUORVEN.CFG", config);
  for (int k = 0; k < kOtherFiles; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "F%05d.TXT", k);
    for (const char* folder : {"Goods", "Goods/Sub"}) {
      int fd = open((shop.Path() / folder / name).c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      close(fd);
    }
  }
}

TEST(CrowdedShopFolder, EveryNameInTheWrongCaseIsFound) {
  TempFolder shop;
  WriteCrowdedShop(shop);

  TerminalSession check(SessionOptions().In(shop.Path()).Run({RealProgram(), "--check"}));
  ASSERT_TRUE(check.WaitForExit());
  EXPECT_EQ(check.ExitStatus(), 0);
  EXPECT_TRUE(check.RowIs(1, "quorven: no problems found"));

  TerminalSession run(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToMainMenu(run));
  for (const char* category : {"49", "50"}) {
    run.Type(std::string(category) + "\r");
    ASSERT_TRUE(run.WaitForText(1, 2, "MENU: Goods " + std::string(category)));
    run.Type("\r");
    ASSERT_TRUE(run.WaitForText(1, 36, "MAIN MENU"));
  }
}

}  // namespace
}  // namespace quorven::e2e
