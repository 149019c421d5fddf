// Keys typed while the window is too small for the console: none is acted on
// unseen, each rings the bell, and Ctrl-C still ends the run.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/screen_grid.h"
#include "support/terminal/terminal_grid.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;

bool NoticeShown(const TerminalSession& t) { return t.RowText(1).find("QUORVEN needs a window") == 0; }

TEST(SmallWindowKeys, DroppedWithTheBellUntilTheConsoleShowsAgain) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToFinances(t));
  t.Type("7");
  ASSERT_TRUE(t.WaitForText(11, 35, "7 "));

  t.Resize(20, 60);
  ASSERT_TRUE(t.WaitForKeyWait());
  ASSERT_TRUE(NoticeShown(t)) << t.ScreenDump();
  // Blind, these would buy two long swords; q at the menu would quit.
  const std::string typed = "5\r1\r1\r2\rq\r";
  t.Type(typed);
  ASSERT_TRUE(t.WaitForKeyWait());
  EXPECT_EQ(t.Bells(), static_cast<int>(typed.size()));
  EXPECT_TRUE(NoticeShown(t)) << t.ScreenDump();

  // Back to size: the finances screen as it was, the 7 alone in its field.
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitForText(11, 25, "FINANCES:"));
  EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
 1|
 2|
 3|
 4|
 5|
 6|
 7|
 8|                        Please Enter Present Finances
 9|                        Press 0 for AD&D Converter
10|
11|                        FINANCES: 7‸
12|
13|
14|
15|
16|
17|
18|
19|
20|
21|
22|
23|
24|
25|
)"));
  t.Type("0\r1\r");
  ASSERT_TRUE(t.WaitForText(1, 40, "MONEY: 70.000"));

  // Small again: Ctrl-C is no key but the end of the run.
  t.Resize(24, 80);
  ASSERT_TRUE(t.WaitForKeyWait());
  ASSERT_TRUE(NoticeShown(t)) << t.ScreenDump();
  t.SendBytes("\x03");
  ASSERT_TRUE(t.WaitForExit());
  EXPECT_EQ(t.ExitStatus(), 128 + SIGINT);
}

}  // namespace
}  // namespace quorven::e2e
