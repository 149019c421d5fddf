// The command bars: black on ForeColor, its dark half for 8-15, column 80 untouched.
#include "screens/command_bar.h"

#include <gtest/gtest.h>

#include "support/console_grid.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::GridOf;
using testing::Look;
using testing::ScreenMatches;
using testing::Session;

// Draws both command bars in a range of ForeColor values and compares rows 1 and 25 with a
// picture. The bar covers 79 columns, and the text on row 1 would move if drawing it scrolled the
// screen.
TEST(DrawCommandBar, BlackOnForeColorWithoutScrolling) {
  // Row 1 keeps what stood there; column 80 is left as it was.
  const char* const main_bar = R"(
 1|top
25|{b: <Q>uit Program  <D>isplay/Print Purchases                                     }{n: }
)";
  const char* const category_bar = R"(
 1|top
25|{b: <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu     }{n: }
)";
  struct Case {
    int Fore;
    int Background;
  };
  // The values lie on both sides of 8. Up to 7 the colour is the background as it stands, and from
  // 8 on it loses 8, so 12 gives 4.
  for (Case c : {Case{0, 0}, Case{3, 3}, Case{7, 7}, Case{8, 0}, Case{12, 4}, Case{15, 7}}) {
    for (CommandBar bar : {CommandBar::MainMenu, CommandBar::CategoryScreen}) {
      Session s;
      s.run.Catalogue.ForeColor = c.Fore;
      s.run.Console.MoveCursor(1, 1);
      s.run.Console.WriteText("top");
      DrawCommandBar(s.run, bar);
      const Console& screen = s.Screen();
      EXPECT_TRUE(ScreenMatches(GridOf(screen), bar == CommandBar::MainMenu ? main_bar : category_bar,
                                {{'b', Look{.Fore = 0, .Back = c.Background}}, {'n', Look{.Fore = 7}}}))
          << c.Fore;
      EXPECT_EQ(screen.CursorRow(), 25);
      // The bar's colours do not stay set: later text is in ForeColor on black again.
      EXPECT_EQ(screen.TextColor(), c.Fore);
      EXPECT_EQ(screen.Background(), 0);
    }
  }
}

}  // namespace
}  // namespace quorven
