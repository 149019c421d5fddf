// A report the print system took and then dropped, through the real program
// and a private scheduler: told at the next screen the user reaches, or on
// standard error at the end of the run when no screen told it; and a job
// followed leaves the program asleep while it waits for a key.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/support/shop_fixture.h"
#include "printing/support/cups_scheduler.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using namespace std::chrono_literals;
using terminal::RealProgram;
using terminal::SessionOptions;
using terminal::TerminalSession;
using testing::CupsScheduler;

constexpr const char* kCancelledNews =
    "The print system cancelled the report after it had taken it: it was not printed.";

// The program with its standard error kept in stderr.txt beside the shop.
SessionOptions Shop(const TempFolder& shop) {
  shop.WriteFile("QUORVEN.CFG", DosLines({"Colour 14", "Accent 11", "Follow test shop", "TOOLS.DAT"}));
  shop.WriteFile("TOOLS.DAT", DosLines({"Tools", "Rope=1"}));
  return SessionOptions().In(shop.Path()).Run({"/bin/sh", "-c", "exec \"$0\" 2>stderr.txt", RealProgram()});
}

std::string StandardError(const TempFolder& shop) {
  std::ifstream in(shop.Path() / "stderr.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

::testing::AssertionResult OnMainMenu(TerminalSession& session) { return session.WaitForText(1, 36, "MAIN MENU"); }

// From the title screen, 3 rope bought, the report printed and counted: the
// main menu again, the scheduler holding the job whole.
::testing::AssertionResult BuyAndPrint(TerminalSession& session, CupsScheduler& cups) {
  if (auto title = session.WaitForText(4, 38, "QUORVEN"); !title) return title;
  session.Type("x");
  if (auto finances = session.WaitForText(11, 25, "FINANCES:"); !finances) return finances;
  session.Type("10\r1\r1\r3\r\r\r");
  if (auto choice = session.WaitForText(1, 1, "(1)Screen (2)Printer"); !choice) return choice;
  session.Type("2\r");
  if (auto menu = OnMainMenu(session); !menu) return menu;
  const std::vector<CupsScheduler::JobEntry> jobs = cups.JobList();
  if (jobs.size() != 1 || jobs[0].State != CupsScheduler::kPending)
    return ::testing::AssertionFailure() << "not one job waiting its turn\n" << cups.Log();
  return ::testing::AssertionSuccess();
}

constexpr const char* kAbortedNews = "The print system aborted the report after it had taken it: it was not printed.";

bool ShowsNews(const TerminalSession& session, const char* news = kCancelledNews) {
  return session.HasText(1, 1, "Printing Failed") && session.HasText(2, 1, "Press any key to Continue.") &&
         session.HasText(3, 1, "(Print the report again from the main menu.)") && session.HasText(4, 1, news);
}

class PrintFollow : public testing::CupsSchedulerTest {
 protected:
  void SetUp() override {
    testing::CupsSchedulerTest::SetUp();
    // Jobs wait their turn, whole: they count as printed and stay to be dropped.
    if (!IsSkipped()) Cups().StopPrinter();
  }
};

// A look starts as each screen is reached and its news comes at a later one:
// the user goes between the main menu and the category until it does.
TEST_F(PrintFollow, AJobCancelledAfterItCountedIsToldAtANextScreen) {
  TempFolder shop;
  TerminalSession session(Shop(shop));
  ASSERT_TRUE(BuyAndPrint(session, Cups()));
  Cups().CancelJob(Cups().JobList()[0].Id);
  bool on_menu = true;
  for (const auto end = std::chrono::steady_clock::now() + 3s;
       std::chrono::steady_clock::now() < end && !ShowsNews(session);) {
    session.Type(on_menu ? "1\r" : "\r");
    on_menu = !on_menu;
    ASSERT_TRUE(session.WaitForKeyWait());
  }
  ASSERT_TRUE(ShowsNews(session)) << session.ScreenDump();
  EXPECT_TRUE(session.RowIs(5, ""));
  // A key, and the screen the user was going to, drawn as always.
  session.Type(" ");
  if (on_menu)
    ASSERT_TRUE(OnMainMenu(session));
  else
    ASSERT_TRUE(session.WaitForText(1, 8, "Tools"));
  session.Type(on_menu ? "q\r" : "\rq\r");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_EQ(StandardError(shop), "") << "told again after the screen told it";
}

// Quit before any screen could tell it: standard error does, in one line.
TEST_F(PrintFollow, AJobCancelledBeforeTheRunEndsIsToldOnStandardError) {
  TempFolder shop;
  TerminalSession session(Shop(shop));
  ASSERT_TRUE(BuyAndPrint(session, Cups()));
  Cups().CancelJob(Cups().JobList()[0].Id);
  session.Type("q\r");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_EQ(StandardError(shop), std::string("quorven: ") + kCancelledNews + "\n");
}

// The device fails after the job counted, and the queue aborts it: told at a
// screen, as a cancelled one is.
TEST_F(PrintFollow, AJobAbortedAfterItCountedIsToldAtANextScreen) {
  TempFolder shop;
  TerminalSession session(Shop(shop));
  ASSERT_TRUE(BuyAndPrint(session, Cups()));
  Cups().FailDeviceAndStartPrinter();
  // The scheduler's word, asked every 50 ms (the program has nothing to show
  // meanwhile): its socket backend gives the device up after about 5 s.
  auto aborted = [&] {
    const std::vector<CupsScheduler::JobEntry> jobs = Cups().JobList();
    return jobs.size() == 1 && jobs[0].State == CupsScheduler::kAborted;
  };
  for (const auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end && !aborted();)
    std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(aborted()) << Cups().Log();
  bool on_menu = true;
  for (const auto end = std::chrono::steady_clock::now() + 3s;
       std::chrono::steady_clock::now() < end && !ShowsNews(session, kAbortedNews);) {
    session.Type(on_menu ? "1\r" : "\r");
    on_menu = !on_menu;
    ASSERT_TRUE(session.WaitForKeyWait());
  }
  ASSERT_TRUE(ShowsNews(session, kAbortedNews)) << session.ScreenDump();
  session.Type(" ");
  session.Type(on_menu ? "q\r" : "\rq\r");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(StandardError(shop), "") << "told again after the screen told it";
}

// The threads of a process, its own first.
size_t ThreadsOf(pid_t pid) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    (void)entry;
    ++count;
  }
  return count;
}

// A job still followed (its printer stopped): the look made as the main menu
// came ends, and nothing wakes the program while it waits for a key.
TEST_F(PrintFollow, AFollowedJobLeavesTheProgramAsleepInItsKeyWait) {
  TempFolder shop;
  TerminalSession session(Shop(shop));
  ASSERT_TRUE(BuyAndPrint(session, Cups()));
  const pid_t program = session.Pid();
  ASSERT_TRUE(session.WaitFor([&] { return ThreadsOf(program) == 1; }, 3s)) << "the look did not end";
  const uint64_t before = session.Counters().VoluntarySwitches;
  session.WaitFor([] { return false; }, 1000ms);
  EXPECT_LE(session.Counters().VoluntarySwitches - before, 2u);
  EXPECT_EQ(ThreadsOf(program), 1u) << "a look started while idle";
  session.Type("q\r");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(StandardError(shop), "") << "a job waiting its turn is no news";
}

}  // namespace
}  // namespace quorven::e2e
