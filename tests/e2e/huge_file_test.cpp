// The real program on a shop with a category file of a gigabyte (sparse, so it
// costs no disk): refused by the limit it passes, at start-up and by --check,
// without reading or holding the file.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "e2e/support/shop_fixture.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::RealProgram;
using terminal::SessionOptions;
using terminal::TerminalSession;

// Whatever the build (the sanitizers' included), far below what holding the
// gigabyte would take.
constexpr long kMostKiB = 64 * 1024;

class HugeShopFile : public ::testing::Test {
 protected:
  void SetUp() override {
    shop_.WriteFile("QUORVEN.CFG", DosLines({"COLOUR=10", "ACCENT=14", "x", "BIG.DAT"}));
    // Two sound lines, then zeros to the gigabyte: line 3 has no end.
    shop_.WriteFile("BIG.DAT", DosLines({"Big", "Rope=1"}));
    ASSERT_EQ(::truncate((shop_.Path() / "BIG.DAT").c_str(), off_t{1} << 30), 0);
  }

  TempFolder shop_;
};

TEST_F(HugeShopFile, StartUpEndsWithTheLineLimitAtOnce) {
  TerminalSession t(SessionOptions().In(shop_.Path()));
  ASSERT_TRUE(t.WaitForExit());
  EXPECT_EQ(t.ExitStatus(), 1);
  EXPECT_TRUE(t.RowIs(1, "BIG.DAT line 3: line longer than 255 characters"));
  EXPECT_LT(t.PeakResidentKiB(), kMostKiB);
}

TEST_F(HugeShopFile, CheckListsTheLineLimitAndNothingMore) {
  TerminalSession t(SessionOptions().In(shop_.Path()).Run({RealProgram(), "--check"}));
  ASSERT_TRUE(t.WaitForExit());
  EXPECT_EQ(t.ExitStatus(), 1);
  EXPECT_TRUE(t.RowIs(1, "BIG.DAT:3: error: line longer than 255 characters"));
  EXPECT_TRUE(t.RowIs(2, "quorven: 1 error, 0 warnings"));
  EXPECT_LT(t.PeakResidentKiB(), kMostKiB);
}

}  // namespace
}  // namespace quorven::e2e
