// The real program on the terminal types people use and in a locale that is not
// UTF-8, and its screen kept whole through resizes and a suspend and resume.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <vector>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "e2e/support/terminal_modes.h"
#include "support/screen_grid.h"
#include "support/terminal/terminal_grid.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::ScreenCell;
using terminal::SessionOptions;
using terminal::TerminalSession;
using testing::Look;
using testing::Looks;

constexpr int kFore = 14;  // yellow; as a background, brown (backgrounds are 0-7)
constexpr int kAccent = 11;

// A shop whose one item name holds a letter beyond ASCII (code page 437 0x82, e acute).
void WriteShop(const TempFolder& folder) {
  folder.WriteFile("QUORVEN.CFG", DosLines({"Colour 14", "Accent 11", "Terminal test shop", "WEAPONS.DAT"}));
  folder.WriteFile("WEAPONS.DAT", DosLines({"Weapons",
                                            "Ep\x82"
                                            "e=15",
                                            "Dagger=2"}));
}

// The whole screen, every cell with its look, and the cursor.
struct Snapshot {
  std::vector<ScreenCell> Cells;
  int Row = 0;
  int Column = 0;
};

Snapshot Take(const TerminalSession& t) {
  Snapshot s;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) s.Cells.push_back(t.Cell(row, column));
  s.Row = t.CursorRow();
  s.Column = t.CursorColumn();
  return s;
}

// The screen the program has finished drawing: taken once it waits for the
// next key, so no update is caught halfway.
Snapshot TakeWhenDrawn(TerminalSession& t) {
  EXPECT_TRUE(t.WaitForKeyWait());
  return Take(t);
}

// The same to the eye: colours compared as shown, so that the terminal's
// default colours equal the ones they show as; a blank shows one colour alone
// (its background, or its text colour in reverse video).
bool SameCell(const ScreenCell& a, const ScreenCell& b) {
  auto shown = [](const ScreenCell& cell) { return cell.Reverse ? cell.ShownForeground() : cell.ShownBackground(); };
  if (a.Char == U' ' && b.Char == U' ') return shown(a) == shown(b);
  return a.Char == b.Char && a.ShownForeground() == b.ShownForeground() && a.ShownBackground() == b.ShownBackground() &&
         a.Bold == b.Bold && a.Blink == b.Blink && a.Reverse == b.Reverse;
}

// The cells that differ, empty when the screens are the same.
std::string Differences(const Snapshot& expected, const Snapshot& actual) {
  std::string out;
  for (size_t k = 0; k < expected.Cells.size(); ++k)
    if (!SameCell(expected.Cells[k], actual.Cells[k]) && out.size() < 400)
      out += "(" + std::to_string(k / 80 + 1) + "," + std::to_string(k % 80 + 1) + ") ";
  if (expected.Row != actual.Row || expected.Column != actual.Column)
    out += "cursor " + std::to_string(actual.Row) + "," + std::to_string(actual.Column) + " instead of " +
           std::to_string(expected.Row) + "," + std::to_string(expected.Column);
  return out;
}

// Once the program waits for a key again, the screen is the one expected.
::testing::AssertionResult ScreenComesBack(TerminalSession& t, const Snapshot& expected) {
  if (::testing::AssertionResult waited = t.WaitForKeyWait(); !waited) return waited;
  std::string differences = Differences(expected, Take(t));
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "differs at " << differences << "\n" << t.ScreenDump();
}

struct TermCase {
  const char* Term;
  bool Color;
  bool Bright;  // bright colours as themselves, not as bold
};

// The looks of the title (words, boxes) and of the shop's screens (ForeColor,
// AccentColor, the command bar) as the terminal shows them: with colour, the
// DOS colours themselves; without, bright text as bold and the bar reversed.
const Looks kInColor = {{'w', Look{.Fore = 11}},
                        {'x', Look{.Fore = 12}},
                        {'f', Look{.Fore = kFore}},
                        {'a', Look{.Fore = kAccent}},
                        {'b', Look{.Fore = 0, .Back = kFore & 7}}};
const Looks kInMonochrome = {{'w', Look{.Fore = 15}},
                             {'x', Look{.Fore = 15}},
                             {'f', Look{.Fore = 15}},
                             {'a', Look{.Fore = 15}},
                             {'b', Look{.Fore = 0, .Back = 7}}};

TEST(Terminals, EveryTypeShowsTheShopReadably) {
  const TermCase cases[] = {
      {"xterm-256color", true, true}, {"xterm", true, false}, {"screen", true, false},
      {"tmux-256color", true, true},  {"linux", true, false}, {"vt100", false, false},
      {"xterm-mono", false, false},
  };
  TempFolder shop;
  WriteShop(shop);
  for (const TermCase& c : cases) {
    SCOPED_TRACE(c.Term);
    const Looks& looks = c.Color ? kInColor : kInMonochrome;
    TerminalSession t(SessionOptions().In(shop.Path()).Terminal(c.Term));
    ASSERT_TRUE(t.WaitForText(22, 11, "Free to copy and share."));  // the title drawn whole
    EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
 3|                                   {x:┌─────────┐}
 4|{x:═══════════════════════════════════╡} {w:QUORVEN} {x:╞════════════════════════════════}
 5|                                   {x:└─────────┘}
)",
                              looks));
    ASSERT_TRUE(ToMainMenu(t));
    EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
 1| {f:Quorven.exe}                       {f:MAIN MENU}                     {f:Version:} {a:1.01}
 2|{f:───────────────────────────────────────────────────────────────────────────────}
 3|         {f: 1 - }{a:Weapons}
 4|
22|{f:───────────────────────────────────────────────────────────────────────────────}
23|                               {f:INPUT SELECTION:} ‸
24|
25|{b: <Q>uit Program  <D>isplay/Print Purchases                                     }
)",
                              looks));

    // What the looks cannot tell: bright colours as bold only on 8-colour
    // terminals, reverse video only without colour.
    ScreenCell label = t.Cell(1, 36), name = t.Cell(3, 15), bar = t.Cell(25, 2), body = t.Cell(23, 32);
    if (c.Color) {
      EXPECT_EQ(label.Bold, !c.Bright);
      EXPECT_FALSE(bar.Reverse);
    } else {
      EXPECT_TRUE(label.Bold);
      EXPECT_TRUE(name.Bold);
      EXPECT_TRUE(bar.Reverse);
      EXPECT_TRUE(t.Cell(25, 79).Reverse);  // (25, 80) a vt100 cannot write without scrolling
      EXPECT_FALSE(body.Reverse);
      EXPECT_FALSE(t.Cell(3, 15).Reverse);
    }

    t.Type("1\r");
    ASSERT_TRUE(t.WaitForText(1, 8, "Weapons"));
    EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
 1| {f:MENU:} {a:Weapons}                         {f:MONEY:} {a:500.000}
 3|    {f: 1 - }{a:Epée                    }{f:15}
 4|    {f: 2 - }{a:Dagger                  }{f:2}
25|{b: <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu     }
)",
                              looks));
    EXPECT_EQ(t.Cell(25, 2).Reverse, !c.Color);
    t.Type("Q\r");
    ASSERT_TRUE(t.WaitForExit());
    EXPECT_EQ(t.ExitStatus(), 0);
  }
}

TEST(Terminals, LocaleWithoutUtf8DrawsLinesWithTheTerminalAndNeverSendsRawBytes) {
  TempFolder shop;
  WriteShop(shop);
  for (const char* term : {"xterm-256color", "tmux-256color", "linux", "vt100", "xterm-mono"}) {
    SCOPED_TRACE(term);
    TerminalSession t(SessionOptions().In(shop.Path()).Terminal(term).Env("LANG", "C"));
    ASSERT_TRUE(t.WaitForText(22, 11, "Free to copy and share."));
    // Single lines through the terminal's line drawing (the emulator shows them
    // as the box characters), the double line and its joints in ASCII.
    EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
 3|                                   ┌─────────┐
 4|===================================+ QUORVEN +================================
 5|                                   └─────────┘
)"));
    ASSERT_TRUE(ToMainMenu(t));
    EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
 2|───────────────────────────────────────────────────────────────────────────────
22|───────────────────────────────────────────────────────────────────────────────
)"));
    t.Type("1\r");
    ASSERT_TRUE(t.WaitForText(3, 10, "Epee"));
    t.Type("Q\r");
    ASSERT_TRUE(t.WaitForExit());
    EXPECT_EQ(t.ExitStatus(), 0);
    size_t raw = 0;
    for (unsigned char byte : t.Output()) raw += byte >= 0x80;
    EXPECT_EQ(raw, 0u) << "bytes beyond ASCII sent to a terminal in the C locale";
  }
}

// Too small and back at a prompt: the same screen, and the answer typed so far
// is still there to be finished.
void ResizeAndBack(TerminalSession& t) {
  Snapshot before = TakeWhenDrawn(t);
  t.Resize(24, 80);
  ASSERT_TRUE(t.WaitForText(1, 1, "QUORVEN needs a window of 80 x 25"));
  // Each size taken before the next: the old notice and cursor still stand
  // after the emulator's own resize, and a change of size sent while the
  // program is still on the last one would leave it a redraw to do after it
  // has said it waits.
  t.Resize(20, 60);
  ASSERT_TRUE(t.WaitForKeyWait());
  ASSERT_NE(t.RowText(1).find("80 x 25"), std::string::npos) << t.ScreenDump();
  t.Resize(25, 80);
  ASSERT_TRUE(ScreenComesBack(t, before));
  t.Resize(30, 100);  // larger is large enough: the console stays at the top left
  ASSERT_TRUE(t.WaitForKeyWait());
  ASSERT_EQ(t.CursorRow(), before.Row);
  ASSERT_EQ(t.CursorColumn(), before.Column);
  t.Resize(25, 80);
  ASSERT_TRUE(ScreenComesBack(t, before));
}

TEST(Terminals, ResizeAtEveryPromptRedrawsTheSameScreen) {
  TempFolder shop;
  WriteShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(t.WaitForText(22, 11, "Free to copy and share."));
  ASSERT_NO_FATAL_FAILURE(ResizeAndBack(t));  // the title's key wait
  ASSERT_TRUE(ToFinances(t));
  t.Type("5");
  ASSERT_TRUE(t.WaitForText(11, 35, "5"));
  ASSERT_NO_FATAL_FAILURE(ResizeAndBack(t));
  t.Type("00\r");
  ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
  ASSERT_TRUE(t.WaitForText(23, 32, "INPUT SELECTION:"));
  t.Type("1");
  ASSERT_TRUE(t.WaitForText(23, 49, "1"));
  ASSERT_NO_FATAL_FAILURE(ResizeAndBack(t));
  t.Type("\r");
  ASSERT_TRUE(t.WaitForText(1, 47, "500"));  // the 5 typed before the resize counted
  t.Type("2");
  ASSERT_TRUE(t.WaitForText(23, 49, "2"));
  ASSERT_NO_FATAL_FAILURE(ResizeAndBack(t));
  t.Type("\r");
  ASSERT_TRUE(t.WaitForText(23, 32, "  NUMBER WANTED:"));
  t.Type("3");
  ASSERT_TRUE(t.WaitForText(23, 49, "3"));
  ASSERT_NO_FATAL_FAILURE(ResizeAndBack(t));
  t.Type("\r");
  ASSERT_TRUE(t.WaitForText(1, 47, "494"));  // 3 daggers at 2
  t.Type("R\r");
  ASSERT_TRUE(t.WaitForText(23, 1, "ITEM RETURN -->"));
  t.Type("2");
  ASSERT_TRUE(t.WaitForText(23, 49, "2"));
  ASSERT_NO_FATAL_FAILURE(ResizeAndBack(t));
  t.Type("\r");
  ASSERT_TRUE(t.WaitForText(23, 32, "NUMBER RETURNED:"));
  t.Type("1");
  ASSERT_TRUE(t.WaitForText(23, 49, "1"));
  ASSERT_NO_FATAL_FAILURE(ResizeAndBack(t));
  t.Type("\r");
  ASSERT_TRUE(t.WaitForText(1, 47, "496"));
  t.Type("\r");
  ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
  t.Type("D\r");
  ASSERT_TRUE(t.WaitForText(1, 1, "(1)Screen (2)Printer"));
  ASSERT_NO_FATAL_FAILURE(ResizeAndBack(t));
  t.Type("1\r");
  ASSERT_TRUE(t.WaitForText(1, 33, "ITEMS PURCHASED"));
  ASSERT_TRUE(t.WaitForText(6, 1, " 2  Dagger"));
  ASSERT_TRUE(t.WaitForText(23, 28, "Press Any Key to Continue..."));
  ASSERT_NO_FATAL_FAILURE(ResizeAndBack(t));  // the list's key wait
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
  t.Type("Q\r");
  ASSERT_TRUE(t.WaitForExit());
  EXPECT_EQ(t.ExitStatus(), 0);
}

TEST(Terminals, SuspendAndResumeRedrawTheSameScreen) {
  TempFolder shop;
  WriteShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()).UnderJobControl());
  ASSERT_TRUE(ToMainMenu(t));
  struct Stop {
    bool Typed;  // Ctrl-Z on the keyboard, or SIGTSTP sent by kill
  };
  for (Stop stop : {Stop{true}, Stop{false}}) {
    SCOPED_TRACE(stop.Typed ? "Ctrl-Z" : "SIGTSTP");
    t.Type("1");
    ASSERT_TRUE(t.WaitForText(23, 49, "1"));
    Snapshot before = TakeWhenDrawn(t);
    if (stop.Typed)
      t.SendBytes("\x1a");
    else
      t.Signal(SIGTSTP);
    // Stopped, with the terminal given back to the shell.
    ASSERT_TRUE(t.WaitFor([&] { return t.Stopped() && !t.AltScreen(); }));
    EXPECT_TRUE(t.CursorVisible());
    t.WaitFor([] { return false; }, std::chrono::milliseconds(100));
    ASSERT_TRUE(t.Stopped()) << "stays stopped until resumed";
    EXPECT_FALSE(t.AltScreen());
    t.Signal(SIGCONT);  // fg
    ASSERT_TRUE(t.WaitFor([&] { return t.AltScreen(); }));
    ASSERT_TRUE(ScreenComesBack(t, before));
    EXPECT_FALSE(t.Stopped());
    t.Type("\r");
    ASSERT_TRUE(t.WaitForText(1, 8, "Weapons"));  // the 1 typed before the stop counted
    t.Type("\r");
    ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
  }
  t.Type("Q\r");
  ASSERT_TRUE(t.WaitForExit());
  EXPECT_EQ(t.ExitStatus(), 0);
}

// On every type, in a UTF-8 locale and in one without it, the screen survives
// a window too small and back, and a stop and resume; and a crash still gives
// the terminal back as it was found.
TEST(Terminals, EveryTypeAndLocaleKeepsItsScreenThenGivesTheTerminalBackOnACrash) {
  TempFolder shop;
  WriteShop(shop);
  // The sanitizers' own handlers of a crash left out, so that it meets the program's.
  const std::string no_handler = "handle_segv=0";
  for (const char* term : {"xterm-256color", "xterm", "screen", "tmux-256color", "linux", "vt100", "xterm-mono"}) {
    for (const char* lang : {"C.UTF-8", "C"}) {
      SCOPED_TRACE(::testing::Message() << term << " in " << lang);
      TerminalSession t(SessionOptions()
                            .In(shop.Path())
                            .Terminal(term)
                            .Env("LANG", lang)
                            .Env("ASAN_OPTIONS", no_handler)
                            .Env("UBSAN_OPTIONS", no_handler)
                            .UnderJobControl());
      ASSERT_TRUE(ToMainMenu(t));
      t.Type("1");
      ASSERT_TRUE(t.WaitForText(23, 49, "1"));
      const Snapshot before = TakeWhenDrawn(t);

      t.Resize(24, 80);
      ASSERT_TRUE(t.WaitForText(1, 1, "QUORVEN needs a window of 80 x 25"));
      ASSERT_TRUE(t.WaitForKeyWait());
      t.Resize(25, 80);
      ASSERT_TRUE(ScreenComesBack(t, before));

      t.SendBytes("\x1a");  // Ctrl-Z, then fg
      // Stopped, and its last bytes read (not every type has an alternate
      // screen to wait for): the terminal given back before the stop.
      ASSERT_TRUE(t.WaitFor([&] { return t.Stopped() && t.CursorVisible() && !t.KeypadTransmit(); }))
          << "cursor shown: " << t.CursorVisible() << ", keypad transmitting: " << t.KeypadTransmit();
      t.Signal(SIGCONT);
      ASSERT_TRUE(ScreenComesBack(t, before));

      t.Signal(SIGSEGV);
      ASSERT_TRUE(t.WaitForExit());
      EXPECT_EQ(t.ExitStatus(), 128 + SIGSEGV);
      EXPECT_TRUE(GivenBack(t));
    }
  }
}

}  // namespace
}  // namespace quorven::e2e
