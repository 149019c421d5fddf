// The command bars: black on ForeColor, its dark half for 8-15, column 80 untouched.
#include "screens/command_bar.h"

#include <gtest/gtest.h>

#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::HasText;
using testing::Session;

TEST(DrawCommandBar, BlackOnForeColorWithoutScrolling) {
  const std::string main_bar = " <Q>uit Program  <D>isplay/Print Purchases" + std::string(37, ' ');
  const std::string category_bar =
      " <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu" + std::string(5, ' ');
  struct Case {
    int Fore;
    int Background;
  };
  for (Case c : {Case{0, 0}, Case{3, 3}, Case{7, 7}, Case{8, 0}, Case{12, 4}, Case{15, 7}}) {
    for (CommandBar bar : {CommandBar::MainMenu, CommandBar::CategoryScreen}) {
      Session s;
      s.run.Catalogue.ForeColor = c.Fore;
      s.run.Console.MoveCursor(1, 1);
      s.run.Console.WriteText("top");
      DrawCommandBar(s.run, bar);
      const Console& screen = s.Screen();
      EXPECT_TRUE(HasText(screen, 25, 1, bar == CommandBar::MainMenu ? main_bar : category_bar, 0, c.Background))
          << c.Fore;
      EXPECT_TRUE(HasText(screen, 25, 80, " ", 7, 0)) << c.Fore;  // column 80 untouched
      EXPECT_TRUE(HasText(screen, 1, 1, "top")) << c.Fore;        // nothing scrolled
      EXPECT_EQ(screen.CursorRow(), 25);
      EXPECT_EQ(screen.TextColor(), c.Fore);
      EXPECT_EQ(screen.Background(), 0);
    }
  }
}

}  // namespace
}  // namespace quorven
