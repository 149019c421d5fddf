// Terminal types the program cannot draw on are refused before anything is
// sent to the terminal: one line naming the type and the one to use instead.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/shop_fixture.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;

TEST(TerminalTypeRefused, OneLineNamingTheTypeAndStatus1) {
  struct Case {
    const char* Term;
    const char* Message;
  } cases[] = {
      {"dumb", "quorven: the terminal type dumb cannot place the cursor or clear the screen; try TERM=xterm-256color"},
      {"no-such-terminal", "quorven: cannot use the terminal type no-such-terminal; try TERM=xterm-256color"},
      {"", "quorven: cannot use the terminal type (TERM is not set); try TERM=xterm-256color"},
  };
  TempFolder shop;
  WriteSmallShop(shop);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Term);
    TerminalSession t(SessionOptions().In(shop.Path()).Terminal(c.Term));
    ASSERT_TRUE(t.WaitForExit());
    EXPECT_EQ(t.ExitStatus(), 1);
    // Standard error shares the terminal: the line is all that came, no mode
    // switched and nothing drawn.
    EXPECT_EQ(t.Output(), std::string(c.Message) + "\r\n");
    EXPECT_FALSE(t.AltScreen());
  }
}

}  // namespace
}  // namespace quorven::e2e
