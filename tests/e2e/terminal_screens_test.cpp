// The real program on a terminal: the title screen cell for cell, the farewell
// and the fatal messages left standing on the shell's screen after the run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
using testing::Looks;
using testing::ScreenGrid;

TEST(TitleScreenOnTerminal, BoxesAndTextsCellForCell) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(session.WaitForText(22, 11, "Free to copy and share."));

  // The words in light cyan, the boxes in light red.
  const Looks looks = {{'.', Look{.Fore = 11}}, {'b', Look{.Fore = 12}}};
  const ScreenGrid grid = GridOf(session);
  EXPECT_TRUE(ScreenMatches(grid, R"(
 1|
 2|
 3|                                   {b:┌─────────┐}
 4|{b:═══════════════════════════════════╡} QUORVEN {b:╞════════════════════════════════}
 5|                                   {b:└─────────┘}
 6|
 7|
 8|
 9|                                    ADVANCED
10|                               DUNGEONS & DRAGONS (tm)
11|
12|                               SHOPPING  DATABASE
13|
14|                               By Marrow Hollin-Vask
15|
16|
17|                                 {b:┌──────────────┐}
18|{b:═════════════════════════════════╡} VERSION 1.01 {b:╞═════════════════════════════}
19|                                 {b:└──────────────┘}
20|
21|
22|          Free to copy and share. Catalogues belong to their writers.
23|‸
24|
25|
)",
                            looks));
  // The blanks too: all on black, nothing blinking.
  for (int row = 1; row <= grid.Rows; ++row) {
    for (int column = 1; column <= grid.Columns; ++column) {
      EXPECT_EQ(grid.At(row, column).Shown.Back, 0) << row << "," << column;
      EXPECT_FALSE(grid.At(row, column).Shown.Blink) << row << "," << column;
    }
  }
  EXPECT_EQ(grid.At(3, 36).Glyph, U'\u250C');
  EXPECT_EQ(grid.At(4, 36).Glyph, U'\u2561');
  EXPECT_EQ(grid.At(4, 46).Glyph, U'\u255E');
  // Waiting for a key with the cursor where the console has it.
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_TRUE(session.AltScreen());
  EXPECT_TRUE(session.Running());
  EXPECT_EQ(session.Bells(), 0);
}

TEST(FarewellOnTerminal, LastScreenStaysWithTheShellOnRow15) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToMainMenu(session, "5"));
  session.Type("q\r");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);

  EXPECT_FALSE(session.AltScreen());
  // The shop's colours: ForeColor 14 for the words, AccentColor 11 for the rest.
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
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
)",
                            {{'f', Look{.Fore = 14}}, {'a', Look{.Fore = 11}}}));
  EXPECT_TRUE(session.CursorVisible());
}

TEST(FatalMessageOnTerminal, MissingConfigurationFile) {
  TempFolder empty;
  TerminalSession session(SessionOptions().In(empty.Path()));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_FALSE(session.AltScreen());
  // Once the terminal is restored, standard error's hint follows on the next rows.
  const std::string hint = "quorven: cannot open QUORVEN.CFG in " + std::filesystem::canonical(empty.Path()).string() +
                           "; name the shop's folder: quorven FOLDER";
  auto line = [](int row, const std::string& text) {
    return (row < 10 ? " " : "") + std::to_string(row) + "|" + text + "\n";
  };
  std::string expected = "\n" + line(1, "Cannot Find QUORVEN.CFG!");
  int row = 2;
  for (size_t start = 0; start < hint.size(); start += 80) expected += line(row++, hint.substr(start, 80));
  expected += line(row, "‸");
  while (++row <= 25) expected += line(row, "");
  EXPECT_TRUE(ScreenMatches(GridOf(session), expected, {{'.', Look{.Fore = 7}}}));
  EXPECT_EQ(session.Bells(), 1);
}

TEST(FatalMessageOnTerminal, MissingCategoryFileNamedAsWritten) {
  TempFolder shop;
  shop.WriteFile("QUORVEN.CFG", DosLines({"Colour 14", "Accent 11", "x", "WEAPONS.DAT", "lost.dat"}));
  shop.WriteFile("WEAPONS.DAT", DosLines({"Weapons", "Dagger=2"}));
  TerminalSession session(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  // The message stays; standard error follows it once the terminal is restored.
  EXPECT_TRUE(ScreenMatches(GridOf(session), R"(
 1|Cannot Find lost.dat!
 2|quorven: QUORVEN.CFG line 5: Cannot Find lost.dat!
 3|quorven: 'quorven --check' lists every problem
 4|‸
 5|
)"));
}

TEST(KeysOnTerminal, EditingKeysAtTheFinancesPromptAndOnlyChangesSent) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToFinances(session));
  session.Type("12");
  ASSERT_TRUE(session.WaitForText(11, 35, "12"));
  // One echoed key costs a few bytes, not a repaint of the screen.
  const size_t before = session.BytesWritten();
  session.Type("3");
  ASSERT_TRUE(session.WaitForText(11, 35, "123"));
  EXPECT_LT(session.BytesWritten() - before, 64u);

  session.PressBackspace();
  ASSERT_TRUE(session.WaitForText(11, 35, "12 "));
  session.PressLeft();
  ASSERT_TRUE(session.WaitForText(11, 35, "1  "));
  session.Type("\u00e9");  // no key the line input takes
  session.PressFunction(1);
  session.Type("9");
  ASSERT_TRUE(session.WaitForText(11, 35, "19 "));
  session.PressEscape();
  ASSERT_TRUE(session.WaitForText(11, 35, "   "));
  EXPECT_EQ(session.CursorRow(), 11);
  EXPECT_EQ(session.CursorColumn(), 35);
}

TEST(KeysOnTerminal, AnyKeyLeavesTheTitle) {
  struct Case {
    const char* Name;
    void (*Press)(TerminalSession&);
  } cases[] = {
      {"Esc", [](TerminalSession& s) { s.PressEscape(); }},      {"F1", [](TerminalSession& s) { s.PressFunction(1); }},
      {"Left", [](TerminalSession& s) { s.PressLeft(); }},       {"Enter", [](TerminalSession& s) { s.PressEnter(); }},
      {"e acute", [](TerminalSession& s) { s.Type("\u00e9"); }},
  };
  TempFolder shop;
  WriteSmallShop(shop);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TerminalSession session(SessionOptions().In(shop.Path()));
    ASSERT_TRUE(session.WaitForText(4, 38, "QUORVEN"));
    auto pressed = std::chrono::steady_clock::now();
    c.Press(session);
    EXPECT_TRUE(session.WaitFor([&] { return session.TextAt(4, 38, 7) != "QUORVEN"; }));
    if (std::string(c.Name) == "Esc") {
      // A lone Esc acts at once, not after curses' default second of waiting.
      EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::milliseconds(900));
    }
  }
}

}  // namespace
}  // namespace quorven::e2e
