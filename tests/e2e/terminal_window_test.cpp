// The real program in windows of other sizes and on other terminal types, and
// the ways out by signal, which must give the terminal back.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "e2e/support/shop_fixture.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::ScreenCell;
using terminal::SessionOptions;
using terminal::TerminalSession;

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

::testing::AssertionResult RowsBlank(const TerminalSession& session, int from, int to) {
  for (int row = from; row <= to; ++row)
    if (::testing::AssertionResult blank = session.RowIs(row, ""); !blank) return blank;
  return ::testing::AssertionSuccess();
}

TEST(SmallWindow, NoticeUntilLargeEnoughAndAResizeIsNoKey) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()).Size(24, 80));
  const std::string notice = "QUORVEN needs a window of 80 x 25; this one is 80 x 24.";
  ASSERT_TRUE(session.WaitForText(1, 1, notice));
  EXPECT_TRUE(RowsBlank(session, 2, 24));  // nothing of the title squeezed in

  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForText(22, 11, "Free to copy and share."));
  EXPECT_EQ(session.TextAt(4, 38, 7), "QUORVEN");
  EXPECT_TRUE(session.RowIs(1, ""));

  // Down and up again: were a resize taken as a key, the title would be gone.
  session.Resize(24, 80);
  ASSERT_TRUE(session.WaitForText(1, 1, notice));
  session.Resize(30, 100);
  ASSERT_TRUE(session.WaitForText(22, 11, "Free to copy and share."));
  EXPECT_EQ(session.CursorRow(), 23);
  EXPECT_EQ(session.TextAt(4, 38, 7), "QUORVEN");
  EXPECT_TRUE(RowsBlank(session, 26, 30));
  EXPECT_EQ(Trimmed(session.RowText(4)).size(), session.TextAt(4, 1, 78).size());  // nothing beyond column 78
  EXPECT_TRUE(session.Running());

  session.Type("x");
  EXPECT_TRUE(session.WaitFor([&] { return session.TextAt(4, 38, 7) != "QUORVEN"; }));
}

TEST(SmallWindow, NarrowNoticeWrapsWithinTheWindow) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()).Size(10, 30));
  ASSERT_TRUE(session.WaitFor([&] { return Trimmed(session.RowText(1)) != ""; }));
  ASSERT_TRUE(session.WaitFor([&] {
    std::string text;
    for (int row = 1; row <= 10; ++row) text += Trimmed(session.RowText(row)) + " ";
    return text.find("QUORVEN needs a window of 80 x 25; this one is 30 x 10.") != std::string::npos;
  }));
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
  ASSERT_TRUE(session.WaitForText(4, 38, "QUORVEN"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForText(11, 25, "FINANCES:"));
  session.Type("-1\r");  // refused: the bell, "INVALID" and a pause
  ASSERT_TRUE(session.WaitForTransientText(23, 35, "INVALID"));
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 128 + SIGTERM);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_EQ(session.Bells(), 1);
}

TEST(TerminalTypes, EightColourLinuxConsoleShowsBrightAsBold) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()).Terminal("linux"));
  ASSERT_TRUE(session.WaitForText(4, 38, "QUORVEN"));
  ScreenCell letter = session.Cell(4, 38);
  EXPECT_TRUE(letter.Bold);
  EXPECT_EQ(letter.DosForeground(), 11);
  EXPECT_EQ(letter.DosBackground(), 0);
  ScreenCell box = session.Cell(3, 36);
  EXPECT_EQ(box.Char, U'\u250C');
  EXPECT_EQ(box.DosForeground(), 12);
}

TEST(TerminalTypes, Vt100WithoutColourShowsBackgroundsReversed) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()).Terminal("vt100"));
  ASSERT_TRUE(session.WaitForText(4, 38, "QUORVEN"));
  EXPECT_TRUE(session.Cell(4, 38).Bold);  // bright text stands out
  EXPECT_FALSE(session.Cell(4, 38).Reverse);
  EXPECT_EQ(session.Cell(4, 36).Char, U'\u2561');
  // The command bar of the main menu has ForeColor as its background.
  session.Type("x5\r");
  ASSERT_TRUE(session.WaitFor([&] { return session.RowText(25).find("<Q>uit") != std::string::npos; }));
  int column = static_cast<int>(session.RowText(25).find("<Q>uit")) + 1;
  EXPECT_TRUE(session.Cell(25, column).Reverse);
  EXPECT_FALSE(session.Cell(3, 1).Reverse);
}

}  // namespace
}  // namespace quorven::e2e
