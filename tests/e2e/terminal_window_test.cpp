// The real program in windows of other sizes and on other terminal types, and
// the ways out by signal, which must give the terminal back.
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
using testing::Look;

// The rows listed as empty, in the expected-screen form.
std::string EmptyRows(int from, int to) {
  std::string rows;
  for (int row = from; row <= to; ++row) rows += std::to_string(row) + "|\n";
  return rows;
}

TEST(SmallWindow, NoticeUntilLargeEnoughAndAResizeIsNoKey) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()).Size(24, 80));
  // Most terminals open at 80 x 24: the notice names the way out.
  const std::string notice = "QUORVEN needs a window of 80 x 25; this one is 80 x 24. Ctrl-C quits.";
  ASSERT_TRUE(session.WaitForText(1, 1, notice));
  // Nothing of the title squeezed in.
  EXPECT_TRUE(ScreenMatches(GridOf(session), " 1|" + notice + "\n" + EmptyRows(2, 24)));

  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForText(22, 11, "Free to copy and share."));
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 1|
 4|═══════════════════════════════════╡ QUORVEN ╞════════════════════════════════
)"));

  // Down and up again: were a resize taken as a key, the title would be gone.
  session.Resize(24, 80);
  ASSERT_TRUE(session.WaitForText(1, 1, notice));
  session.Resize(30, 100);
  ASSERT_TRUE(session.WaitForText(22, 11, "Free to copy and share."));
  // The console at the top left, nothing beyond it.
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 4|═══════════════════════════════════╡ QUORVEN ╞════════════════════════════════
23|‸
)" + EmptyRows(26, 30)));
  EXPECT_TRUE(session.Running());

  session.Type("x");
  EXPECT_TRUE(session.WaitFor([&] { return session.TextAt(4, 38, 7) != "QUORVEN"; }));
}

TEST(SmallWindow, NarrowNoticeWrapsWithinTheWindow) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()).Size(10, 30));
  // Word by word, never into the last column.
  ASSERT_TRUE(session.WaitForText(3, 1, "Ctrl-C quits."));
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 1|QUORVEN needs a window of 80
 2|x 25; this one is 30 x 10.
 3|Ctrl-C quits.
)" + EmptyRows(4, 10)));
}

TEST(Signals, TerminalGivenBackWithStatus128PlusSignal) {
  struct Case {
    int Signal;
    bool Typed;  // Ctrl-C typed on the keyboard rather than sent
  } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGINT, true}};
  TempFolder shop;
  WriteSmallShop(shop);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "signal " << c.Signal << (c.Typed ? ", typed" : ", sent"));
    TerminalSession session(SessionOptions().In(shop.Path()));
    ASSERT_TRUE(session.WaitForText(4, 38, "QUORVEN"));
    ASSERT_TRUE(session.AltScreen());
    if (c.Typed)
      session.SendBytes("\x03");
    else
      session.Signal(c.Signal);
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 128 + c.Signal);
    EXPECT_FALSE(session.AltScreen());
    EXPECT_TRUE(session.CursorVisible());
  }
}

TEST(Signals, DuringAPauseTheRunEndsAsWell) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToFinances(session));
  session.Type("-1\r");  // refused: the bell, "INVALID" and a pause
  ASSERT_TRUE(session.WaitForTransientText(23, 35, "INVALID"));
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 128 + SIGTERM);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_EQ(session.Bells(), 1);
}

TEST(TerminalTypes, EightColorLinuxConsoleShowsBrightAsBold) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()).Terminal("linux"));
  ASSERT_TRUE(session.WaitForText(4, 38, "QUORVEN"));
  // Light cyan words and light red boxes, sent as bold cyan and bold red.
  EXPECT_TRUE(session.Cell(4, 38).Bold);
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 3|                                   {x:┌─────────┐}
 4|{x:═══════════════════════════════════╡} {w:QUORVEN} {x:╞════════════════════════════════}
)",
                            {{'w', Look{.Fore = 11}}, {'x', Look{.Fore = 12}}}));
}

TEST(TerminalTypes, Vt100WithoutColorShowsBackgroundsReversed) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()).Terminal("vt100"));
  ASSERT_TRUE(session.WaitForText(4, 38, "QUORVEN"));
  EXPECT_TRUE(session.Cell(4, 38).Bold);  // bright text stands out
  EXPECT_FALSE(session.Cell(4, 38).Reverse);
  EXPECT_EQ(session.Cell(4, 36).Char, U'\u2561');
  // The command bar of the main menu has ForeColor as its background.
  ASSERT_TRUE(ToMainMenu(session, "5"));
  int column = static_cast<int>(session.RowText(25).find("<Q>uit")) + 1;
  EXPECT_TRUE(session.Cell(25, column).Reverse);
  EXPECT_FALSE(session.Cell(3, 1).Reverse);
}

}  // namespace
}  // namespace quorven::e2e
