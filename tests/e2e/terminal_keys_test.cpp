// Keys as modern terminals and tmux send them, through the real program: each
// is one key whatever the terminal's description lists, so none clears an
// answer as an Esc would or types its tail into it, even split by a slow link;
// the terminal's own reports are no key at all.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/screen_grid.h"
#include "support/terminal/terminal_grid.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;

// The finances entry field on row 11: 12 columns from column 35.
std::string Field(const std::string& typed) { return typed + std::string(12 - typed.size(), ' '); }

// After the 500 was entered: the main menu, then the money line of its first
// category shows it, and no key rang the bell.
void ExpectFiveHundredTaken(TerminalSession& t) {
  ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
  t.Type("1\r");
  ASSERT_TRUE(t.WaitForText(1, 40, "MONEY: 500.000"));
  EXPECT_EQ(t.Bells(), 0);
}

struct KeysCase {
  const char* Term;
  std::vector<std::pair<const char*, std::string>> Keys;
};

// At "FINANCES:" every key below leaves the 5 typed before it alone; 500 then
// goes through to the money line.
TEST(ModernKeys, KeysOutsideTheDescriptionTypeNothingAtTheFinances) {
  const KeysCase cases[] = {
      {"xterm-256color",
       {{"tmux End", "\x1b[4~"},
        {"tmux Home", "\x1b[1~"},
        {"xterm Home", "\x1b[H"},
        {"xterm End", "\x1b[F"},
        {"rxvt Home", "\x1b[7~"},
        {"rxvt End", "\x1b[8~"},
        {"rxvt F1", "\x1b[11~"},
        {"keypad 5", "\x1b[E"},
        {"Linux F1", "\x1b[[A"},
        {"Alt-d",
         "\x1b"
         "d"},
        {"Alt-0",
         "\x1b"
         "0"},
        {"F5", "\x1b[15~"},
        {"unknown CSI", "\x1b[27;5;9~"}}},
      {"tmux-256color", {{"SS3 Home", "\x1bOH"}, {"SS3 End", "\x1bOF"}, {"tmux End", "\x1b[4~"}}},
  };
  TempFolder shop;
  WriteSmallShop(shop);
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.Term);
    TerminalSession t(SessionOptions().In(shop.Path()).Terminal(c.Term));
    ASSERT_TRUE(ToFinances(t));
    t.Type("5");
    for (const auto& [name, bytes] : c.Keys) {
      SCOPED_TRACE(name);
      t.SendBytes(bytes);
      ASSERT_TRUE(t.WaitForText(11, 35, Field("5")));
      EXPECT_EQ(t.CursorColumn(), 36);
    }
    // A modified cursor key is that key: Ctrl-Left rubs out as Left does.
    t.SendBytes("\x1b[1;5D");
    ASSERT_TRUE(t.WaitForText(11, 35, Field("")));
    t.Type("5");
    // Pasted text is typed, its bracketed-paste markers dropped.
    t.SendBytes("\x1b[200~00\x1b[201~");
    ASSERT_TRUE(t.WaitForText(11, 35, Field("500")));
    t.Type("\r");
    ASSERT_NO_FATAL_FAILURE(ExpectFiveHundredTaken(t));
  }
}

// The terminal's replies and other control strings, at "FINANCES:" after a 5:
// each is one key that types nothing and leaves the 5 alone; 500 then goes
// through to the money line.
TEST(ModernKeys, ControlStringsTypeNothingAtTheFinances) {
  const std::pair<const char*, std::string> strings[] = {
      {"OSC colour reply", "\x1b]11;rgb:0000/1111/2222\x1b\\"},
      {"OSC 52 ended by BEL", "\x1b]52;c;MTIz\x07"},
      {"DCS terminfo reply", "\x1bP1+r544e=787465726d\x1b\\"},
      {"APC graphics reply", "\x1b_Gi=1;OK\x1b\\"},
      {"PM", "\x1b^1;2\x1b\\"},
      {"SOS",
       "\x1bX12\x07"
       "3\x1b\\"},
      {"8-bit CSI in UTF-8",
       "\xc2\x9b"
       "31~"},
      {"8-bit OSC and ST in UTF-8",
       "\xc2\x9d"
       "11;rgb:0000/1111/2222\xc2\x9c"},
      {"8-bit DCS in UTF-8",
       "\xc2\x90"
       "1+r544e\x1b\\"},
      {"CSI of 70 bytes", "\x1b[" + std::string(67, '1') + "~"},
      {"OSC of 2000 bytes", "\x1b]52;c;" + std::string(1990, '1') + "\x07"},
  };
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToFinances(t));
  t.Type("5");
  for (const auto& [name, bytes] : strings) {
    SCOPED_TRACE(name);
    t.SendBytes(bytes);
    ASSERT_TRUE(t.WaitForText(11, 35, Field("5")));
    EXPECT_EQ(t.CursorColumn(), 36);
  }
  t.Type("00\r");
  ASSERT_NO_FATAL_FAILURE(ExpectFiveHundredTaken(t));
}

TEST(ModernKeys, HomeOnTheTitleLeavesTheFinancesFieldEmpty) {
  TempFolder shop;
  WriteSmallShop(shop);
  for (const char* home : {"\x1b[1~", "\x1bOH"}) {
    TerminalSession t(SessionOptions().In(shop.Path()));
    ASSERT_TRUE(t.WaitForText(4, 38, "QUORVEN"));
    t.SendBytes(home);
    ASSERT_TRUE(t.WaitForText(11, 25, "FINANCES:"));
    EXPECT_TRUE(ScreenMatches(GridOf(t), R"(
 8|                        Please Enter Present Finances
 9|                        Press 0 for AD&D Converter
10|
11|                        FINANCES: ‸
12|
)"));
  }
}

TEST(ModernKeys, AltWithALetterAtTheMainMenuTypesNothing) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToMainMenu(t));
  t.Type("1");
  t.SendBytes(
      "\x1b"
      "d");
  ASSERT_TRUE(t.WaitForText(23, 49, "1"));
  t.Type("\r");
  ASSERT_TRUE(t.WaitForText(1, 2, "MENU: Weapons"));
  EXPECT_EQ(t.Bells(), 0);
}

// A slow link splits a key anywhere: at "FINANCES:" after a 5, an Up split
// after its Esc, one split after its introducer for longer than a lone Esc
// waits, and a paste whose end marker is split each leave the answer as it
// was and type nothing of their tails; 500 then goes through to the money line.
TEST(ModernKeys, KeysSplitByASlowLinkTypeNothingAtTheFinances) {
  using std::chrono::milliseconds;
  struct Split {
    const char* Name;
    const char* First;
    milliseconds Gap;  // the lone Esc waits 100 ms; a sequence 200 ms from its first byte
    const char* Rest;
  } splits[] = {
      {"Up after its Esc", "\x1b", milliseconds(50), "[A"},
      {"Up after its introducer", "\x1b[", milliseconds(130), "A"},
      {"SS3 Up", "\x1bO", milliseconds(130), "A"},
  };
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToFinances(t));
  t.Type("5");
  for (const Split& split : splits) {
    SCOPED_TRACE(split.Name);
    t.SendBytes(split.First);
    std::this_thread::sleep_for(split.Gap);
    t.SendBytes(split.Rest);
    ASSERT_TRUE(t.WaitForText(11, 35, Field("5")));
    EXPECT_EQ(t.CursorColumn(), 36);
  }
  // Ctrl-Left split after its modifier rubs out as Left does.
  t.SendBytes("\x1b[1;5");
  std::this_thread::sleep_for(milliseconds(130));
  t.SendBytes("D");
  ASSERT_TRUE(t.WaitForText(11, 35, Field("")));
  // Pasted text is typed, its end marker split.
  t.Type("5");
  t.SendBytes("\x1b[200~00\x1b[2");
  std::this_thread::sleep_for(milliseconds(130));
  t.SendBytes("01~");
  ASSERT_TRUE(t.WaitForText(11, 35, Field("500")));
  t.Type("\r");
  ASSERT_NO_FATAL_FAILURE(ExpectFiveHundredTaken(t));
}

// The terminal's reports at the title, which waits for any key: none counts.
// Each is read and the program sleeps again in the same wait; the 5 typed
// after them is the key that leaves the title, so the finances answer is
// empty (a report taken as the key would have left the 5 typed there).
TEST(TerminalReports, NoReportCountsAsAKeyAtTheTitle) {
  const std::pair<const char*, std::string> reports[] = {
      {"focus in", "\x1b[I"},
      {"focus out", "\x1b[O"},
      {"DA1 answer", "\x1b[?62;22c"},
      {"DA2 answer", "\x1b[>41;380;0c"},
      {"cursor-position report", "\x1b[12;40R"},
      {"status report", "\x1b[0n"},
      {"OSC 11 colour reply", "\x1b]11;rgb:0000/1111/2222\x1b\\"},
      {"DCS reply", "\x1bP1+r544e=787465726d\x1b\\"},
      {"SGR mouse move", "\x1b[<35;40;12M"},
      {"urxvt mouse press", "\x1b[32;40;12M"},
      {"X10 mouse press", "\x1b[M 5-"},
  };
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(t.WaitForText(4, 38, "QUORVEN"));
  for (const auto& [name, bytes] : reports) {
    SCOPED_TRACE(name);
    t.SendBytes(bytes);
    ASSERT_TRUE(t.WaitForText(4, 38, "QUORVEN"));
  }
  t.Type("5");
  ASSERT_TRUE(t.WaitForText(11, 25, "FINANCES:"));
  EXPECT_TRUE(t.HasText(11, 35, Field("")));
  EXPECT_EQ(t.CursorColumn(), 35);
  t.Type("500\r");
  ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
  EXPECT_EQ(t.Bells(), 0);
}

}  // namespace
}  // namespace quorven::e2e
