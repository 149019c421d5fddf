// The real program on a terminal: the title screen cell for cell, the farewell
// and the fatal messages left standing on the shell's screen after the run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/support/shop_fixture.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::ScreenCell;
using terminal::SessionOptions;
using terminal::TerminalSession;

std::string Repeat(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

std::string Blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

bool IsBoxGlyph(char32_t c) { return c >= 0x2500 && c <= 0x257F; }

// Leaves the title, answers the finances prompt and quits at the main menu;
// on a build whose later screens are not yet there the extra keys are simply unread.
void TypeToFarewell(TerminalSession& session) {
  session.Type("x");
  session.Type("5\r");
  session.Type("q\r");
}

TEST(TitleScreenOnTerminal, BoxesAndTextsCellForCell) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(session.WaitForText(22, 11, "Free to copy and share."));

  std::string rows[26];
  rows[3] = Blanks(35) + "┌" + Repeat("─", 9) + "┐";
  rows[4] = Repeat("═", 35) + "╡ QUORVEN ╞" + Repeat("═", 32);
  rows[5] = Blanks(35) + "└" + Repeat("─", 9) + "┘";
  rows[9] = Blanks(36) + "ADVANCED";
  rows[10] = Blanks(31) + "DUNGEONS & DRAGONS (tm)";
  rows[12] = Blanks(31) + "SHOPPING  DATABASE";
  rows[14] = Blanks(31) + "By Marrow Hollin-Vask";
  rows[17] = Blanks(33) + "┌" + Repeat("─", 14) + "┐";
  rows[18] = Repeat("═", 33) + "╡ VERSION 1.01 ╞" + Repeat("═", 29);
  rows[19] = Blanks(33) + "└" + Repeat("─", 14) + "┘";
  rows[22] = Blanks(10) + "Free to copy and share. Catalogues belong to their writers.";

  for (int row = 1; row <= 25; ++row) {
    EXPECT_TRUE(session.RowIs(row, rows[row]));
    for (int column = 1; column <= 80; ++column) {
      ScreenCell cell = session.Cell(row, column);
      EXPECT_EQ(cell.DosBackground(), 0) << row << "," << column;
      EXPECT_FALSE(cell.Blink) << row << "," << column;
      if (cell.Char == U' ') continue;
      EXPECT_EQ(cell.DosForeground(), IsBoxGlyph(cell.Char) ? 12 : 11) << row << "," << column;
    }
  }
  EXPECT_EQ(session.Cell(3, 36).Char, U'\u250C');
  EXPECT_EQ(session.Cell(4, 36).Char, U'\u2561');
  EXPECT_EQ(session.Cell(4, 46).Char, U'\u255E');
  // Waiting for a key with the cursor where the console has it.
  EXPECT_EQ(session.CursorRow(), 23);
  EXPECT_EQ(session.CursorColumn(), 1);
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_TRUE(session.AltScreen());
  EXPECT_TRUE(session.Running());
  EXPECT_EQ(session.Bells(), 0);
}

TEST(FarewellOnTerminal, LastScreenStaysWithTheShellOnRow15) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(session.WaitForText(4, 38, "QUORVEN"));
  TypeToFarewell(session);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);

  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.HasText(3, 1, "Thank You for Using QUORVEN!"));
  EXPECT_EQ(session.TextAt(5, 1, 10), "Please sen");
  EXPECT_EQ(session.TextAt(7, 1, 18), "Marrow Hollin-Vask");
  EXPECT_EQ(session.RowText(1), Blanks(80));
  EXPECT_EQ(session.RowText(15), Blanks(80));
  // The shop's colours: ForeColor 14 for the words, AccentColor 11 for the name.
  EXPECT_EQ(session.Cell(3, 1).DosForeground(), 14);
  EXPECT_EQ(session.Cell(3, 21).DosForeground(), 11);
  EXPECT_EQ(session.Cell(3, 21).DosBackground(), 0);
  EXPECT_EQ(session.CursorRow(), 15);
  EXPECT_EQ(session.CursorColumn(), 1);
  EXPECT_TRUE(session.CursorVisible());
}

TEST(FatalMessageOnTerminal, MissingConfigurationFile) {
  TempFolder empty;
  TerminalSession session(SessionOptions().In(empty.Path()));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.RowIs(1, "Cannot Find QUORVEN.CFG!"));
  // Once the terminal is restored, standard error's hint follows on the next rows.
  const std::string hint = "quorven: cannot open QUORVEN.CFG in " + std::filesystem::canonical(empty.Path()).string() +
                           "; name the shop's folder: quorven FOLDER";
  const int hint_rows = static_cast<int>(hint.size() + 79) / 80;
  std::string hint_shown;
  for (int row = 2; row < 2 + hint_rows; ++row) hint_shown += session.RowText(row);
  EXPECT_EQ(hint_shown, hint + Blanks(80 * hint_rows - static_cast<int>(hint.size())));
  for (int row = 2 + hint_rows; row <= 25; ++row) EXPECT_EQ(session.RowText(row), Blanks(80)) << row;
  EXPECT_EQ(session.Cell(1, 1).DosForeground(), 7);
  EXPECT_EQ(session.Cell(1, 1).DosBackground(), 0);
  EXPECT_EQ(session.CursorRow(), 2 + hint_rows);
  EXPECT_EQ(session.CursorColumn(), 1);
  EXPECT_EQ(session.Bells(), 1);
}

TEST(FatalMessageOnTerminal, MissingCategoryFileNamedAsWritten) {
  TempFolder shop;
  shop.WriteFile("QUORVEN.CFG", DosLines({"Colour 14", "Accent 11", "x", "WEAPONS.DAT", "lost.dat"}));
  shop.WriteFile("WEAPONS.DAT", DosLines({"Weapons", "Dagger=2"}));
  TerminalSession session(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_TRUE(session.RowIs(1, "Cannot Find lost.dat!"));
  EXPECT_EQ(session.CursorRow(), 2);
  EXPECT_EQ(session.CursorColumn(), 1);
}

TEST(KeysOnTerminal, EditingKeysAtTheFinancesPromptAndOnlyChangesSent) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession session(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(session.WaitForText(4, 38, "QUORVEN"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForText(11, 25, "FINANCES:"));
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
