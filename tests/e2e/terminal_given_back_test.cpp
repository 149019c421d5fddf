// The real program ended by a signal or by the loss of its terminal, in each
// kind of wait: the terminal is given back as it was (its modes, the normal
// screen, the keypad, the cursor), the exit status tells the signal, a crash
// still ends by its own signal, and a terminal that goes ends the run at once.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "e2e/support/terminal_modes.h"
#include "printing/support/cups_scheduler.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using std::chrono::milliseconds;
using terminal::RealProgram;
using terminal::SessionOptions;
using terminal::TerminalSession;

// A wait of the program, reached from its start.
struct Wait {
  const char* Name;
  std::function<::testing::AssertionResult(TerminalSession&)> Reach;
};

const std::vector<Wait>& Waits() {
  static const std::vector<Wait> waits = {
      {"the title's key wait", [](TerminalSession& t) { return t.WaitForText(4, 38, "QUORVEN"); }},
      {"the line input of the finances", [](TerminalSession& t) { return ToFinances(t); }},
      {"the main menu", [](TerminalSession& t) { return ToMainMenu(t); }},
      {"the pause of a return refused",
       [](TerminalSession& t) {
         if (auto menu = ToMainMenu(t); !menu) return menu;
         t.Type("1\rr\r1\r1\r");  // nothing was bought: "NOT PURCHASED" for the longest pause
         return t.WaitForTransientText(23, 32, "NOT PURCHASED");
       }},
      {"a page of the purchases report",
       [](TerminalSession& t) {
         if (auto menu = ToMainMenu(t); !menu) return menu;
         t.Type("d\r1\r");
         return t.WaitForText(1, 33, "ITEMS PURCHASED");
       }},
  };
  return waits;
}

TEST(EndingSignals, EachGivesTheTerminalBackWithStatus128PlusItsNumber) {
  struct Case {
    int Signal;
    const char* Typed = nullptr;  // the key that makes the terminal send it, instead of kill
  };
  const std::vector<Case> cases = {{SIGQUIT, "\x1c"}, {SIGQUIT}, {SIGUSR1},   {SIGUSR2},   {SIGALRM},  {SIGPIPE},
                                   {SIGXCPU},         {SIGXFSZ}, {SIGVTALRM}, {SIGPROF},   {SIGINT},   {SIGTERM},
                                   {SIGHUP},          {SIGIO},   {SIGPWR},    {SIGSTKFLT}, {SIGRTMIN}, {SIGRTMAX}};
  TempFolder shop;
  WriteSmallShop(shop);
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const Wait& wait = Waits()[k % Waits().size()];
    SCOPED_TRACE(::testing::Message() << "signal " << c.Signal << (c.Typed ? " typed" : " sent") << " in "
                                      << wait.Name);
    TerminalSession t(SessionOptions().In(shop.Path()));
    ASSERT_TRUE(wait.Reach(t));
    ASSERT_TRUE(TakenOver(t));
    if (c.Typed)
      t.SendBytes(c.Typed);
    else
      t.Signal(c.Signal);
    ASSERT_TRUE(t.WaitForExit());
    EXPECT_EQ(t.ExitStatus(), 128 + c.Signal);
    EXPECT_EQ(t.KilledBy(), std::nullopt);
    EXPECT_TRUE(GivenBack(t));
  }
}

TEST(EndingSignals, OneIgnoredByWhoeverStartedTheProgramStaysIgnored) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()).Ignoring(SIGUSR1));
  ASSERT_TRUE(ToFinances(t));
  t.Signal(SIGUSR1);
  t.Type("7");
  ASSERT_TRUE(t.WaitForText(11, 35, "7"));
  EXPECT_TRUE(t.Running());
}

// The sanitizers' own handlers of a crash left out (in a sanitized build),
// so that the signal meets the program's.
SessionOptions WithoutSanitizerHandlers(SessionOptions options) {
  const std::string none = "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
  return options.Env("ASAN_OPTIONS", none).Env("UBSAN_OPTIONS", none);
}

// The print library ignores SIGPIPE for the whole process once it is used: a
// SIGPIPE after a print still ends the run like any other.
class EndingSignalsAfterPrinting : public testing::CupsSchedulerTest {};

TEST_F(EndingSignalsAfterPrinting, StillEndTheRun) {
  TempFolder shop;
  WriteSmallShop(shop);
  for (int signal_number : {SIGPIPE, SIGTERM}) {
    SCOPED_TRACE(::testing::Message() << "signal " << signal_number);
    TerminalSession t(SessionOptions().In(shop.Path()));
    ASSERT_TRUE(ToMainMenu(t));
    t.Type("d\r2\r");  // printed, and back to the main menu
    ASSERT_EQ(Cups().WaitForJobs(1).size(), 1u);
    ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
    t.Signal(signal_number);
    ASSERT_TRUE(t.WaitForExit());
    EXPECT_EQ(t.ExitStatus(), 128 + signal_number);
    EXPECT_TRUE(GivenBack(t));
  }
}

// The soft limit on the size of a core of the running process: "0" when none may be made.
std::string CoreLimit(pid_t pid) {
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  std::string line;
  while (std::getline(limits, line)) {
    if (line.rfind("Max core file size", 0) != 0) continue;
    const size_t start = line.find_first_not_of(' ', std::string("Max core file size").size());
    return line.substr(start, line.find(' ', start) - start);
  }
  return "0";
}

TEST(CrashSignals, EachGivesTheTerminalBackThenEndsTheProgramByItself) {
  TempFolder shop;
  WriteSmallShop(shop);
  const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
  for (size_t k = 0; k < std::size(signals); ++k) {
    const int signal_number = signals[k];
    const Wait& wait = Waits()[k % Waits().size()];
    SCOPED_TRACE(::testing::Message() << "signal " << signal_number << " in " << wait.Name);
    // Cores allowed where the system lets them be.
    TerminalSession t(WithoutSanitizerHandlers(SessionOptions().In(shop.Path()))
                          .Run({"/bin/sh", "-c", "ulimit -c unlimited 2>/dev/null; exec \"$0\"", RealProgram()}));
    ASSERT_TRUE(wait.Reach(t));
    ASSERT_TRUE(TakenOver(t));
    const bool core_allowed = CoreLimit(t.Pid()) != "0";
    t.Signal(signal_number);
    ASSERT_TRUE(t.WaitForExit());
    EXPECT_EQ(t.KilledBy(), signal_number);
    EXPECT_EQ(t.CoreDumped(), core_allowed);
    EXPECT_TRUE(GivenBack(t));
    std::filesystem::remove(shop.Path() / "core");
  }
}

// Under a plain sh -i, which leaves the terminal's modes as the program leaves
// them: the shell goes on with echo and line editing as before.
TEST(EndingSignals, UnderAPlainShellItsPromptComesBackAsBefore) {
  struct Case {
    const char* Name;
    int Signal;
    const char* Typed;
  } cases[] = {{"Ctrl-\\", SIGQUIT, "\x1c"}, {"kill -USR1", SIGUSR1, nullptr}, {"kill -SEGV", SIGSEGV, nullptr}};
  TempFolder shop;
  WriteSmallShop(shop);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TerminalSession t(WithoutSanitizerHandlers(SessionOptions().In(shop.Path()))
                          .Env("PS1", "$ ")
                          .Env("ENV", "")
                          .Run({"/bin/sh", "-i"}));
    // The shell tells of no key wait, so the screen is waited for.
    ASSERT_TRUE(t.WaitFor([&] { return t.TextAt(1, 1, 2) == "$ "; }));
    const std::string shell_modes = t.TtyModes();
    t.Type(RealProgram() + "\r");
    ASSERT_TRUE(t.WaitFor([&] { return t.TextAt(4, 38, 7) == "QUORVEN" && t.KeypadTransmit(); }));
    ASSERT_TRUE(TakenOver(t));
    if (c.Typed)
      t.SendBytes(c.Typed);
    else
      t.Signal(c.Signal);
    // The shell's next prompt: the program has ended, and what is typed now is the shell's.
    ASSERT_TRUE(t.WaitFor([&] {
      for (int row = 2; row <= t.Rows(); ++row)
        if (t.TextAt(row, 1, 2) == "$ ") return !t.AltScreen();
      return false;
    }));
    t.Type("echo status=$?\r");
    const std::string status = "status=" + std::to_string(128 + c.Signal);
    ASSERT_TRUE(t.WaitFor([&] {
      for (int row = 1; row <= t.Rows(); ++row)
        if (t.RowText(row).find(status) != std::string::npos) return true;
      return false;
    }));
    EXPECT_TRUE(GivenBack(t, shell_modes));
    t.Type("exit\r");
    EXPECT_TRUE(t.WaitForExit());
  }
}

// With the program as the terminal's own process (no shell between), the
// terminal's going ends the run within a second in every wait, whether the
// hang-up signal comes or was ignored by whoever started the program.
TEST(TerminalGone, TheRunEndsWithinASecondInEveryWait) {
  TempFolder shop;
  WriteSmallShop(shop);
  for (bool hang_up_ignored : {false, true}) {
    for (const Wait& wait : Waits()) {
      SCOPED_TRACE(::testing::Message() << wait.Name << (hang_up_ignored ? ", SIGHUP ignored" : ""));
      SessionOptions options = SessionOptions().In(shop.Path());
      if (hang_up_ignored) options.Ignoring(SIGHUP);
      TerminalSession t(options);
      ASSERT_TRUE(wait.Reach(t));
      t.HangUp();
      EXPECT_TRUE(t.WaitForExit(milliseconds(1000)));
      EXPECT_EQ(t.ExitStatus(), 128 + SIGHUP);
    }
  }
}

}  // namespace
}  // namespace quorven::e2e
