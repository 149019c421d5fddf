// The real program stopped and resumed as a shell's job: the terminal given
// back to the shell meanwhile, and on resume the window's size read again, the
// screen or the small-window notice drawn for it, and the program's modes set
// again.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "e2e/support/terminal_modes.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::RealProgram;
using terminal::SessionOptions;
using terminal::TerminalSession;

// The shell waits for a command: its prompt is where the cursor stands.
bool AtShellPrompt(const TerminalSession& t) {
  return !t.AltScreen() && t.CursorColumn() == 3 && t.TextAt(t.CursorRow(), 1, 2) == "$ ";
}

std::string AllText(const TerminalSession& t) {
  std::string text;
  for (int row = 1; row <= t.Rows(); ++row) text += t.RowText(row);
  return text;
}

// The shell's word that its job has stopped stands on the screen.
bool ShellSaysStopped(const TerminalSession& t) { return AllText(t).find("Stopped") != std::string::npos; }

bool ShowsNotice(const TerminalSession& t, const std::string& size) {
  const std::string text = AllText(t);
  return t.AltScreen() && text.find("QUORVEN needs a window of 80 x 25;") != std::string::npos &&
         text.find("this one is " + size + ".") != std::string::npos;
}

// Under sh -i, stopped by Ctrl-Z or by kill -STOP and resumed by fg, with the
// window made smaller while the program is stopped and then large enough
// again. The shell reads its commands without telling, so the screen is
// waited for rather than a key wait.
TEST(StopAndResume, UnderAShellTheSizeAndModesAreTakenAgainAtFg) {
  struct Case {
    const char* Name;
    bool Typed;  // Ctrl-Z, which the program sees coming; otherwise SIGSTOP, which it does not
  };
  TempFolder shop;
  WriteSmallShop(shop);
  for (const Case& c : {Case{"Ctrl-Z", true}, Case{"kill -STOP", false}}) {
    SCOPED_TRACE(c.Name);
    TerminalSession t(SessionOptions().In(shop.Path()).Env("PS1", "$ ").Env("ENV", "").Run({"/bin/sh", "-i"}));
    ASSERT_TRUE(t.WaitFor([&] { return AtShellPrompt(t); }));
    const std::string shell_modes = t.TtyModes();
    t.Type(RealProgram() + "\r");
    ASSERT_TRUE(t.WaitFor([&] { return t.TextAt(4, 38, 7) == "QUORVEN"; }));
    t.Type("x");
    ASSERT_TRUE(t.WaitFor([&] { return t.TextAt(11, 25, 9) == "FINANCES:"; }));
    t.Type("12");
    ASSERT_TRUE(t.WaitFor([&] { return t.TextAt(11, 35, 3) == "12 " && t.CursorColumn() == 37; }));
    auto stop = [&] {
      if (c.Typed) {
        t.SendBytes("\x1a");
        ASSERT_TRUE(t.WaitFor([&] { return AtShellPrompt(t); }));
        EXPECT_TRUE(GivenBack(t, shell_modes));
      } else {
        t.Signal(SIGSTOP);
        ASSERT_TRUE(t.WaitFor([&] { return ShellSaysStopped(t); }));
      }
    };
    // After a stop it did not see coming the program's modes are still set,
    // and the shell takes only a line feed as the end of its line.
    auto resume = [&] { t.SendBytes(c.Typed ? "fg\r" : "fg\n"); };

    ASSERT_NO_FATAL_FAILURE(stop());
    t.Resize(20, 70);
    resume();
    ASSERT_TRUE(t.WaitFor([&] { return ShowsNotice(t, "70 x 20") && t.KeypadTransmit(); }));
    EXPECT_TRUE(TakenOver(t));

    ASSERT_NO_FATAL_FAILURE(stop());
    t.Resize(25, 80);
    resume();
    ASSERT_TRUE(t.WaitFor([&] {
      return t.AltScreen() && t.TextAt(11, 25, 9) == "FINANCES:" && t.TextAt(11, 35, 3) == "12 " &&
             t.CursorColumn() == 37 && t.KeypadTransmit() && !ShellSaysStopped(t);
    }));
    EXPECT_TRUE(TakenOver(t));
    // The answer typed before the stops is still the one being typed.
    t.Type("3\r");
    ASSERT_TRUE(t.WaitFor([&] { return t.TextAt(1, 36, 9) == "MAIN MENU"; }));
    t.Type("1\r");
    ASSERT_TRUE(t.WaitFor([&] { return t.TextAt(1, 40, 14) == "MONEY: 123.000"; }));
    t.Type("\rQ\r");
    ASSERT_TRUE(t.WaitFor([&] { return AtShellPrompt(t); }));
    EXPECT_TRUE(GivenBack(t, shell_modes));
    EXPECT_EQ(t.Bells(), 0);
    t.Type("exit\r");
    EXPECT_TRUE(t.WaitForExit());
  }
}

}  // namespace
}  // namespace quorven::e2e
