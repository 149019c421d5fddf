// The title and farewell screens, as they stand once drawn.
#include <gtest/gtest.h>

#include "run/run_constants.h"
#include "screens/farewell_screen.h"
#include "screens/title_screen.h"
#include "support/console_grid.h"
#include "support/fake_host.h"

namespace quorven {
namespace {

using testing::FakeHost;
using testing::GridOf;
using testing::Look;
using testing::ScreenMatches;

// Draws the title and farewell screens on an in-memory console and compares all 25 rows with a
// picture. Both tests set the run constants first and then put their own colours in the catalogue,
// so that fixed and configured colours can be told apart. A row listed as empty has to be blank,
// but the look of its blanks is not compared.
TEST(TitleScreen, BoxesAndTextsInTheirFixedColors) {
  FakeHost host;
  quorven::Run run(host);
  SetRunConstants(run);
  run.Catalogue.ForeColor = 2;  // the configuration does not colour the title screen
  run.Catalogue.AccentColor = 30;
  // The title screen reads one key, and FakeHost throws when none is queued, so the key is typed
  // beforehand.
  host.Type("x");
  ShowTitleScreen(run);
  EXPECT_EQ(host.KeysLeft(), 0u);
  // The middle rows of the boxes span columns 1-78.
  EXPECT_TRUE(ScreenMatches(GridOf(run.Console), R"(
 1|
 2|
 3|{r:                                   ┌─────────┐}
 4|{r:═══════════════════════════════════╡ }{c:QUORVEN}{r: ╞════════════════════════════════}
 5|{r:                                   └─────────┘}
 6|
 7|
 8|
 9|                                    {c:ADVANCED}
10|                               {c:DUNGEONS & DRAGONS (tm)}
11|
12|                               {c:SHOPPING  DATABASE}
13|
14|                               {c:By Marrow Hollin-Vask}
15|
16|
17|{r:                                 ┌──────────────┐}
18|{r:═════════════════════════════════╡ }{c:VERSION 1.01}{r: ╞═════════════════════════════}
19|{r:                                 └──────────────┘}
20|
21|
22|          {c:Free to copy and share. Catalogues belong to their writers.}
23|
24|
25|
)",
                            {{'r', Look{.Fore = 12}}, {'c', Look{.Fore = 11}}}));
  // This is the colour the console would write in next, not one seen on the screen.
  EXPECT_EQ(run.Console.TextColor(), 11);
}

TEST(FarewellScreen, InTheConfiguredColorsWithTheCursorLeftOnRow15) {
  FakeHost host;
  quorven::Run run(host);
  SetRunConstants(run);
  // Two different colours, so that a text drawn in the wrong one of them fails.
  run.Catalogue.ForeColor = 10;
  run.Catalogue.AccentColor = 14;
  // No key is queued: waiting for one here would throw ScriptExhausted.
  ShowFarewellScreen(run);
  EXPECT_TRUE(ScreenMatches(GridOf(run.Console), R"(
 1|
 2|
 3|{f:Thank You for Using }{a:QUORVEN!}
 4|
 5|{f:Please send any Comments, Suggestions, or Problems to:}
 6|
 7|{a:Marrow Hollin-Vask}
 8|{a:c/o The Lantern & Ledger Games Circle}
 9|{a:14 Cobbler's Wynd, Durnhollow DH7 2QX}
10|
11|{f:Or leave a message on:}
12|
13|{a:The Gilded Griffin BBS  (555) 010-4477}
14|
15|‸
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
)",
                            {{'f', Look{.Fore = 10}}, {'a', Look{.Fore = 14}}}));
  // The configured colours do not stay in force after the screen; the text colour ends at 7.
  EXPECT_EQ(run.Console.TextColor(), 7);
}

}  // namespace
}  // namespace quorven
