// Handing print jobs to a private CUPS scheduler: what reaches the printer, the
// reason for every refusal, the deadline, exactly one copy after a stall, and
// an interruption that ends a hand-over at once.
#include "platform/spooler.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/support/cups_scheduler.h"
#include "support/print_result.h"

namespace quorven {
namespace {

using namespace std::chrono_literals;
using testing::CupsScheduler;
using testing::CupsSchedulerTest;
using testing::ScopedEnvironment;
using testing::TemporaryFolder;
using Clock = std::chrono::steady_clock;

constexpr int kCanceled = 7;
constexpr int kCompleted = 9;

// A job as the report hands it over (code page 437 lines) and as it reaches the
// printer in UTF-8.
struct Job {
  std::vector<std::string> Lines;
  std::string Printed;
};

// A report in miniature: box glyphs, accents and a smiley.
const Job kReport = {{"\xc9\xcd PURCHASES \xcd\xbb", "\xb3 Cloak, elven \x82 \xab  12.500 \xb3", "\x01 \xb0\xea", ""},
                     "\xe2\x95\x94\xe2\x95\x90 PURCHASES \xe2\x95\x90\xe2\x95\x97\r\n"
                     "\xe2\x94\x82 Cloak, elven \xc3\xa9 \xc2\xbd  12.500 \xe2\x94\x82\r\n"
                     "\xe2\x98\xba \xe2\x96\x91\xce\xa9\r\n"
                     "\r\n"};
// The same in code page 437; the smiley, a control code there, as its stand-in.
const std::string kReportCp437 =
    "\xc9\xcd PURCHASES \xcd\xbb\r\n"
    "\xb3 Cloak, elven \x82 \xab  12.500 \xb3\r\n"
    "o \xb0\xea\r\n"
    "\r\n";

// Far beyond what the scheduler's socket buffers hold, so a scheduler that does
// not read leaves the writer waiting. Each line ends with a full block.
Job LongJob(char mark) {
  Job job;
  for (int line = 0; job.Printed.size() < 1024 * 1024; ++line) {
    const std::string text = std::string(1, mark) + " line " + std::to_string(line) + " ";
    job.Lines.push_back(text + "\xdb" + std::string(60, mark));
    job.Printed += text + "\xe2\x96\x88" + std::string(60, mark) + "\r\n";
  }
  return job;
}

PrintSettings Settings(std::chrono::milliseconds deadline = 5s) {
  PrintSettings settings;
  settings.Deadline = deadline;
  return settings;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs `call` with this process's standard output and error going to a file,
// and returns what was written there: printing must put nothing on the terminal.
template <typename Call>
std::string TerminalOutputOf(Call call) {
  TemporaryFolder folder("spool-out");
  const std::string path = folder.Path() + "/terminal";
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int saved_out = ::dup(STDOUT_FILENO);
  const int saved_err = ::dup(STDERR_FILENO);
  std::fflush(stdout);
  ::dup2(file, STDOUT_FILENO);
  ::dup2(file, STDERR_FILENO);
  call();
  ::dup2(saved_out, STDOUT_FILENO);
  ::dup2(saved_err, STDERR_FILENO);
  ::close(saved_out);
  ::close(saved_err);
  ::close(file);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SpoolerTest : public CupsSchedulerTest {};

TEST_F(SpoolerTest, JobsArriveByteForByteInTheirCharset) {
  struct Case {
    const char* what;
    PrinterCharset charset;
    std::vector<std::string> lines;
    std::string printed;
  };
  const Job long_job = LongJob('#');
  const std::vector<Case> cases{{"UTF-8", PrinterCharset::Utf8, kReport.Lines, kReport.Printed},
                                {"a long job", PrinterCharset::Utf8, long_job.Lines, long_job.Printed},
                                {"code page 437", PrinterCharset::Cp437, kReport.Lines, kReportCp437}};
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].what);
    PrintSettings settings = Settings();
    settings.Charset = cases[k].charset;
    Spooler spooler(settings);
    ASSERT_EQ(spooler.Submit(cases[k].lines), PrintResult::Accepted()) << Cups().Log();
    const std::vector<std::string> received = Cups().WaitForJobs(k + 1);
    ASSERT_EQ(received.size(), k + 1) << Cups().Log();
    EXPECT_EQ(received[k].size(), cases[k].printed.size());
    EXPECT_TRUE(received[k] == cases[k].printed);
  }
}

TEST_F(SpoolerTest, TheDestinationIsTheOneNamedOrTheDefaultAsLpChoosesIt) {
  Cups().AddQueue("second");
  struct Case {
    const char* what;
    std::string destination;
    const char* variable;  // set to "second" for the case
    std::string queue;     // where the job must arrive
  } cases[] = {
      {"the scheduler's default", "", nullptr, CupsScheduler::kQueue},
      {"--printer", "second", nullptr, "second"},
      {"LPDEST", "", "LPDEST", "second"},
      {"PRINTER", "", "PRINTER", "second"},
      {"--printer before LPDEST", CupsScheduler::kQueue, "LPDEST", CupsScheduler::kQueue},
  };
  size_t expected_default = 0, expected_second = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<ScopedEnvironment> variable;
    if (c.variable != nullptr) variable.emplace(c.variable, "second");
    PrintSettings settings = Settings();
    settings.Destination = c.destination;
    Spooler spooler(settings);
    ASSERT_EQ(spooler.Submit(kReport.Lines), PrintResult::Accepted()) << Cups().Log();
    (c.queue == "second" ? expected_second : expected_default) += 1;
    EXPECT_EQ(Cups().WaitForJobs(expected_second, 10s, "second").size(), expected_second);
    EXPECT_EQ(Cups().WaitForJobs(expected_default, 10s).size(), expected_default);
  }
}

TEST_F(SpoolerTest, EveryRefusalComesWithThePrintSystemsReason) {
  struct Case {
    const char* what;
    std::function<void(CupsScheduler&)> arrange;
    std::string destination;
    std::string reason;  // a part of the reason
  };
  // The queue is deleted last: the cases before need it.
  const std::vector<Case> cases{
      {"an unknown destination", [](CupsScheduler&) {}, "nosuch", "The printer or class does not exist."},
      {"a queue that rejects jobs", [](CupsScheduler& cups) { cups.RejectJobs(); }, "", "not accepting jobs"},
      {"no destination at all", [](CupsScheduler& cups) { cups.RemoveQueue(CupsScheduler::kQueue); }, "",
       "No default destination."},
      {"no scheduler", [](CupsScheduler& cups) { cups.Stop(); }, "", "Cannot reach the print system: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange(Cups());
    PrintSettings settings = Settings();
    settings.Destination = c.destination;
    Spooler spooler(settings);
    PrintResult result;
    const Clock::time_point start = Clock::now();
    const std::string shown = TerminalOutputOf([&] { result = spooler.Submit(LongJob('x').Lines); });
    EXPECT_LT(SecondsSince(start), 2.0) << "a refusal is told at once";
    EXPECT_FALSE(result.Taken);
    EXPECT_NE(result.Reason.find(c.reason), std::string::npos) << result.Reason;
    EXPECT_FALSE(result.Reason.empty());
    EXPECT_EQ(shown, "") << "the library wrote to the terminal";
  }
  EXPECT_TRUE(Cups().Jobs().empty());
}

TEST_F(SpoolerTest, APausedSchedulerGivesUpAtTheDeadlineAndPrintsOnceWhenBack) {
  Spooler spooler(Settings(1s));
  Cups().Pause();
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    const Clock::time_point start = Clock::now();
    const PrintResult result = spooler.Submit(kReport.Lines);
    const double took = SecondsSince(start);
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 1.6);
    EXPECT_EQ(result, PrintResult::Refused("The print system did not answer within 1 second."));
  }
  Cups().Resume();
  ASSERT_EQ(spooler.Submit(kReport.Lines), PrintResult::Accepted()) << Cups().Log();
  const std::vector<std::string> received = Cups().WaitForJobs(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], kReport.Printed);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Cups().Jobs().size(), 1u);
  ASSERT_EQ(Cups().JobList().size(), 1u) << "the stalled attempts created no job";
}

// The scheduler freezes after a step of the hand-over: the deadline ends it,
// and once the scheduler is back, the next hand-over of the same report leaves
// exactly one copy at the printer, whatever the stalled one had got through.
TEST_F(SpoolerTest, AStalledJobIsSettledBeforeTheNextSoOneCopyPrints) {
  struct Case {
    const char* what;
    HandOverStep stall_after;
    Job job;
    std::vector<int> states;  // of the scheduler's jobs at the end, oldest first
  };
  const Job long_job = LongJob('s');
  const std::vector<Case> cases{
      // The document never got through: that job is cancelled, a new one prints.
      {"job created", HandOverStep::JobCreated, long_job, {kCanceled, kCompleted}},
      {"document started", HandOverStep::DocumentStarted, long_job, {kCanceled, kCompleted}},
      // All of it was sent, only the answer was lost: it printed, and no second job is made.
      {"document written", HandOverStep::DocumentWritten, kReport, {kCompleted}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t printed_before = Cups().Jobs().size();
    const size_t jobs_before = Cups().JobList().size();
    Spooler spooler(Settings(1s));
    spooler.AfterStep = [&](HandOverStep step) {
      if (step == c.stall_after) Cups().Pause();
    };
    const Clock::time_point start = Clock::now();
    const PrintResult stalled = spooler.Submit(c.job.Lines);
    EXPECT_LT(SecondsSince(start), 1.6);
    EXPECT_EQ(stalled, PrintResult::Refused("The print system did not answer within 1 second."));
    Cups().Resume();
    spooler.AfterStep = nullptr;

    ASSERT_EQ(spooler.Submit(c.job.Lines), PrintResult::Accepted()) << Cups().Log();
    const std::vector<std::string> received = Cups().WaitForJobs(printed_before + 1);
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(Cups().Jobs().size(), printed_before + 1) << "one copy, not two";
    EXPECT_TRUE(Cups().Jobs().back() == c.job.Printed);
    std::vector<int> states;
    const std::vector<CupsScheduler::JobEntry> list = Cups().JobList();
    for (size_t k = jobs_before; k < list.size(); ++k) states.push_back(list[k].State);
    EXPECT_EQ(states, c.states);
  }
}

// Whether the deadline or a signal ended the hand-over, the job it left is
// dropped as the run ends.
TEST_F(SpoolerTest, AJobLeftIncompleteIsCancelledWhenTheSpoolerGoes) {
  for (const bool by_signal : {false, true}) {
    SCOPED_TRACE(by_signal ? "ended by a signal" : "ended by the deadline");
    std::atomic<bool> interrupted{false};
    {
      Spooler spooler(Settings(1s), [&] { return interrupted.load(); });
      spooler.AfterStep = [&](HandOverStep step) {
        if (step != HandOverStep::JobCreated) return;
        Cups().Pause();
        if (by_signal) {
          interrupted = true;
          InterruptHandOver();
        }
      };
      EXPECT_FALSE(spooler.Submit(LongJob('e').Lines).Taken);
      Cups().Resume();
    }
    const std::vector<CupsScheduler::JobEntry> list = Cups().JobList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().State, kCanceled);
  }
}

// A signal during a hand-over: the spooler sees it through its Interrupted
// test, and InterruptHandOver (called by the signal handler) ends the library's
// waits that do not look for it, such as the wait for the scheduler to let a
// document start.
TEST_F(SpoolerTest, AnInterruptionEndsAStalledHandOverAtOnce) {
  struct Case {
    const char* what;
    std::optional<HandOverStep> stall_after;  // none: paused before the hand-over
  } cases[] = {{"waiting for the destination", std::nullopt},
               {"waiting to start the document", HandOverStep::JobCreated}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<bool> interrupted{false};
    Clock::time_point interrupted_at;
    std::thread interrupter;
    const auto interrupt_soon = [&] {
      Cups().Pause();
      interrupter = std::thread([&] {
        std::this_thread::sleep_for(200ms);
        interrupted_at = Clock::now();
        interrupted = true;
        InterruptHandOver();
      });
    };
    Spooler spooler(Settings(10s), [&] { return interrupted.load(); });
    spooler.AfterStep = [&](HandOverStep step) {
      if (step == c.stall_after) interrupt_soon();
    };
    if (!c.stall_after) interrupt_soon();
    const PrintResult result = spooler.Submit(LongJob('i').Lines);
    const Clock::time_point returned = Clock::now();
    interrupter.join();
    EXPECT_FALSE(result.Taken);
    // The library's wait to start a document alone lasts a second.
    EXPECT_LT(returned - interrupted_at, 400ms) << "the interruption waited for the library";
    Cups().Resume();
  }
  EXPECT_TRUE(Cups().Jobs().empty());
}

TEST(SpoolerUnreachable, AnEmptyJobIsTakenWithoutAskingThePrintSystem) {
  TemporaryFolder empty("spool-none");
  ScopedEnvironment server("CUPS_SERVER", empty.Path() + "/no-such.sock");
  Spooler spooler(Settings());
  EXPECT_EQ(spooler.Submit({}), PrintResult::Accepted());
  EXPECT_FALSE(spooler.Submit(kReport.Lines).Taken);
}

}  // namespace
}  // namespace quorven
