// The real program in a window whose size LINES and COLUMNS in the environment
// get wrong: the window's own size wins, at the start and after every resize.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "e2e/support/terminal_modes.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;

bool ShowsNotice(const TerminalSession& t, int columns, int rows) {
  const std::string notice =
      "QUORVEN needs a window of 80 x 25; this one is " + std::to_string(columns) + " x " + std::to_string(rows) + ".";
  return t.RowText(1).rfind(notice, 0) == 0;
}

bool ShowsTitle(const TerminalSession& t) { return t.TextAt(4, 38, 7) == "QUORVEN"; }

TEST(WindowSize, TheWindowsOwnSizeWinsOverLinesAndColumns) {
  TempFolder shop;
  WriteSmallShop(shop);
  {
    // Exported smaller than the window: the console is drawn all the same.
    TerminalSession t(SessionOptions().In(shop.Path()).Size(30, 100).Env("LINES", "10").Env("COLUMNS", "40"));
    ASSERT_TRUE(t.WaitFor([&] { return ShowsTitle(t); }));
    t.Resize(20, 60);
    ASSERT_TRUE(t.WaitFor([&] { return ShowsNotice(t, 60, 20); }));
    t.Resize(25, 80);
    ASSERT_TRUE(t.WaitFor([&] { return ShowsTitle(t); }));
    ASSERT_TRUE(ToMainMenu(t));
    EXPECT_TRUE(TakenOver(t));
    t.Type("q\r");
    ASSERT_TRUE(t.WaitForExit());
    EXPECT_EQ(t.ExitStatus(), 0);
    EXPECT_TRUE(GivenBack(t));
  }
  {
    // Exported larger than the window: the notice tells the window's size.
    TerminalSession t(SessionOptions().In(shop.Path()).Size(20, 70).Env("LINES", "50").Env("COLUMNS", "200"));
    ASSERT_TRUE(t.WaitFor([&] { return ShowsNotice(t, 70, 20); }));
    t.Resize(25, 80);
    ASSERT_TRUE(t.WaitFor([&] { return ShowsTitle(t); }));
  }
}

}  // namespace
}  // namespace quorven::e2e
