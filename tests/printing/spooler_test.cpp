// Handing print jobs to a private CUPS scheduler, straight and through a relay
// that delays, splits, holds or drops chosen requests and answers: what reaches
// the printer, the reason for every refusal, the whole deadline for a slow
// scheduler, a report counted only once the scheduler confirms it, our job
// told from others by its identity, an interruption in any window, and the
// library loaded only to print. What became of each job is read from the
// scheduler's own job list.
#include "printing/spooler.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "printing/support/cups_relay.h"
#include "printing/support/cups_scheduler.h"
#include "support/print_result.h"

namespace quorven {
namespace {

using namespace std::chrono_literals;
using testing::CupsRelay;
using testing::CupsScheduler;
using testing::CupsSchedulerTest;
using testing::ScopedEnvironment;
using testing::TemporaryFolder;
using Act = CupsRelay::Act;
using Clock = std::chrono::steady_clock;
namespace ipp = testing::ipp;

constexpr int kHeld = CupsScheduler::kHeld;
constexpr int kCanceled = CupsScheduler::kCanceled;
constexpr int kCompleted = CupsScheduler::kCompleted;

// A report in miniature: box glyphs, accents, a smiley and CR LF line ends, as
// the console's printer holds its jobs.
const std::string kReport =
    "\xe2\x95\x94\xe2\x95\x90 PURCHASES \xe2\x95\x90\xe2\x95\x97\r\n"
    "\xe2\x94\x82 Cloak, elven \xc3\xa9 \xc2\xbd  12.500 \xe2\x94\x82\r\n"
    "\xe2\x98\xba \xe2\x96\x91\xce\xa9\r\n"
    "\r\n";
// The same in code page 437; the smiley, a control code there, as its stand-in.
const std::string kReportCp437 =
    "\xc9\xcd PURCHASES \xcd\xbb\r\n"
    "\xb3 Cloak, elven \x82 \xab  12.500 \xb3\r\n"
    "o \xb0\xea\r\n"
    "\r\n";

// Far beyond what the scheduler's socket buffers hold, so a scheduler that does
// not read leaves the writer waiting.
std::string LongJob(char mark) {
  std::string job;
  for (int line = 0; job.size() < 1024 * 1024; ++line)
    job += std::string(1, mark) + " line " + std::to_string(line) + " \xe2\x96\x88" + std::string(60, mark) + "\r\n";
  return job;
}

// The report as the printed report hands it over: code page 437 lines, each
// without its CR LF.
std::vector<std::string> LinesOf(const std::string& printed) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < printed.size();) {
    const size_t end = printed.find("\r\n", start);
    lines.push_back(Cp437FromUtf8(printed.substr(start, end - start)));
    start = end + 2;
  }
  return lines;
}

PrintSettings Settings(std::chrono::milliseconds deadline = 5s) {
  PrintSettings settings;
  settings.Deadline = deadline;
  return settings;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const PrintResult kLineClosed = Refusal(PrintReason::ConnectionClosed);
const PrintResult kInterrupted = PrintResult::Refused("Printing was interrupted.");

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

class SpoolerTest : public CupsSchedulerTest {
 protected:
  // Once the scheduler has settled every job: exactly `printed` came out at
  // the printer, and the jobs' states are `states`, oldest first.
  ::testing::AssertionResult Printed(const std::vector<std::string>& printed, const std::vector<int>& states) {
    const std::vector<int> now = Cups().SettledStates();
    const std::vector<std::string> received = Cups().WaitForJobs(printed.size(), 5s);
    if (now != states) return ::testing::AssertionFailure() << "job states " << ::testing::PrintToString(now);
    if (received.size() != printed.size())
      return ::testing::AssertionFailure() << received.size() << " copies at the printer";
    for (size_t k = 0; k < printed.size(); ++k)
      if (received[k] != printed[k]) return ::testing::AssertionFailure() << "copy " << k << " differs";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(SpoolerTest, JobsArriveByteForByteInTheirCharset) {
  struct Case {
    const char* what;
    PrinterCharset charset;
    std::string job;
    std::string printed;
  };
  const std::string long_job = LongJob('#');
  const std::vector<Case> cases{{"UTF-8", PrinterCharset::Utf8, kReport, kReport},
                                {"a long job", PrinterCharset::Utf8, long_job, long_job},
                                {"code page 437", PrinterCharset::Cp437, kReport, kReportCp437}};
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].what);
    PrintSettings settings = Settings();
    settings.Charset = cases[k].charset;
    Spooler spooler(settings);
    ASSERT_EQ(spooler.Submit(LinesOf(cases[k].job)), PrintResult::Accepted()) << Cups().Log();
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
    ASSERT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Accepted()) << Cups().Log();
    (c.queue == "second" ? expected_second : expected_default) += 1;
    EXPECT_EQ(Cups().WaitForJobs(expected_second, 10s, "second").size(), expected_second);
    EXPECT_EQ(Cups().WaitForJobs(expected_default, 10s).size(), expected_default);
  }
}

TEST_F(SpoolerTest, EveryRefusalHasThePrintSystemsReason) {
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
    const std::string shown = TerminalOutputOf([&] { result = spooler.Submit(LinesOf(LongJob('x'))); });
    EXPECT_LT(SecondsSince(start), 2.0) << "a refusal is told at once";
    EXPECT_FALSE(result.Taken);
    EXPECT_NE(result.Reason.find(c.reason), std::string::npos) << result.Reason;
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
    const PrintResult result = spooler.Submit(LinesOf(kReport));
    const double took = SecondsSince(start);
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 1.3);
    EXPECT_EQ(result, PrintResult::Refused("The print system did not answer within 1 second."));
  }
  Cups().Resume();
  ASSERT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Accepted()) << Cups().Log();
  EXPECT_TRUE(Printed({kReport}, {kCompleted})) << "the stalled attempts made no job";
}

// A job that has the whole report but is held is not printed: the message
// says so, and the job is cancelled, so that it cannot print later beside the
// copy a next try makes.
TEST_F(SpoolerTest, AQueueThatHoldsNewJobsIsToldAndKeepsNoHeldJob) {
  Cups().HoldNewJobs();
  Spooler spooler(Settings());
  EXPECT_EQ(spooler.Submit(LinesOf(kReport)),
            PrintResult::Refused("The print system is holding the report instead of printing it."));
  EXPECT_EQ(Cups().SettledStates(), std::vector<int>{kCanceled});
  EXPECT_TRUE(Cups().Jobs().empty());
}

// A slow print system, as long as the whole hand-over fits the deadline: the
// library's reads wait as long as the deadline, so the report prints once,
// with no message. The deadline is shorter than the program's 10 seconds, the
// delays scaled with it: six answers each 15 % of it late, or one half of it.
constexpr std::chrono::milliseconds kSlowDeadline = 4s;

struct SlowAnswers {
  const char* What;
  CupsRelay::Rule Rule;
};

void PrintTo(const SlowAnswers& param, std::ostream* out) { *out << param.What; }

class SlowSchedulerTest : public SpoolerTest, public ::testing::WithParamInterface<SlowAnswers> {};

TEST_P(SlowSchedulerTest, PrintsOnceWithinTheDeadline) {
  CupsRelay relay(Cups().ServerSocket());
  relay.Add(GetParam().Rule);
  Spooler spooler(Settings(kSlowDeadline));
  EXPECT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Accepted()) << relay.OperationsText();
  EXPECT_TRUE(Printed({kReport}, {kCompleted}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SlowSchedulerTest,
    ::testing::Values(SlowAnswers{"EveryBody3PercentAfterItsHeader",
                                  {ipp::kAny, Act::SplitAnswer, kSlowDeadline * 3 / 100, CupsRelay::kEvery}},
                      SlowAnswers{"EveryBody15PercentAfterItsHeader",
                                  {ipp::kAny, Act::SplitAnswer, kSlowDeadline * 15 / 100, CupsRelay::kEvery}},
                      SlowAnswers{"EveryAnswer15PercentLate",
                                  {ipp::kAny, Act::DelayAnswer, kSlowDeadline * 15 / 100, CupsRelay::kEvery}},
                      SlowAnswers{"TheDocumentsAnswerHalfTheDeadlineLate",
                                  {ipp::kSendDocument, Act::DelayAnswer, kSlowDeadline / 2}}),
    [](const ::testing::TestParamInfo<SlowAnswers>& param) { return param.param.What; });

// Slower in all than the deadline: the message when it has passed, and the
// next try, with the scheduler quick again, makes one copy; the job the first
// one made (its answer never came in time) is found by its uuid and cancelled.
TEST_F(SpoolerTest, ASchedulerSlowerInAllThanTheDeadlineGetsTheMessageThenOneCopy) {
  CupsRelay relay(Cups().ServerSocket());
  relay.Add({ipp::kAny, Act::DelayAnswer, 400ms, CupsRelay::kEvery});
  Spooler spooler(Settings(1s));
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Refused("The print system did not answer within 1 second."))
      << relay.OperationsText();
  EXPECT_LT(SecondsSince(start), 1.3);
  relay.ClearRules();
  EXPECT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Accepted()) << relay.OperationsText();
  EXPECT_TRUE(Printed({kReport}, {kCanceled, kCompleted})) << relay.OperationsText();
}

// An answer held past the deadline and then let through: whether the job got
// its document decides whether the next try prints, never twice.
TEST_F(SpoolerTest, AnAnswerHeldPastTheDeadlineStillLeavesOneCopy) {
  struct Case {
    int operation;
    std::vector<int> states;
  } cases[] = {
      // The job was made but got no document: it is cancelled, a new one prints.
      {ipp::kCreateJob, {kCanceled, kCompleted}},
      // All of it was sent, only the answer was late: it printed, and no second job is made.
      {ipp::kSendDocument, {kCompleted}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ipp::OperationName(c.operation));
    const size_t before = Cups().JobList().size();
    CupsRelay relay(Cups().ServerSocket());
    relay.Add({c.operation, Act::HoldAnswer});
    Spooler spooler(Settings(1s));
    EXPECT_EQ(spooler.Submit(LinesOf(kReport)),
              PrintResult::Refused("The print system did not answer within 1 second."));
    relay.Release();
    EXPECT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Accepted()) << relay.OperationsText();
    EXPECT_EQ(Cups().SettledStates(before), c.states) << relay.OperationsText();
  }
  EXPECT_EQ(Cups().WaitForJobs(2).size(), 2u);
}

// The line goes after a request of the hand-over, before the scheduler got it
// or instead of its answer. Before the whole document is in, that is the
// message and one copy after the next try, the incomplete job cancelled; once
// it is in, the job is asked on a new line, and the report counts as printed.
struct LineDropped {
  const char* What;
  CupsRelay::Rule Rule;
  bool FirstTryPrints;
  std::vector<int> States;
};

void PrintTo(const LineDropped& param, std::ostream* out) { *out << param.What; }

class LineDroppedTest : public SpoolerTest, public ::testing::WithParamInterface<LineDropped> {};

TEST_P(LineDroppedTest, GivesTheMessageOrOneConfirmedCopy) {
  CupsRelay relay(Cups().ServerSocket());
  relay.Add(GetParam().Rule);
  Spooler spooler(Settings(5s));
  const PrintResult first = spooler.Submit(LinesOf(kReport));
  if (GetParam().FirstTryPrints) {
    EXPECT_EQ(first, PrintResult::Accepted()) << relay.OperationsText();
  } else {
    EXPECT_EQ(first, kLineClosed) << relay.OperationsText();
    EXPECT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Accepted()) << relay.OperationsText();
  }
  EXPECT_TRUE(Printed({kReport}, GetParam().States)) << relay.OperationsText();
}

constexpr int kIdentify = 0, kConfirm = 1;  // the first and the second Get-Job-Attributes of a hand-over

INSTANTIATE_TEST_SUITE_P(
    EachRequest, LineDroppedTest,
    ::testing::Values(
        LineDropped{"DefaultAsked", {ipp::kCupsGetDefault, Act::DropRequest}, false, {kCompleted}},
        LineDropped{"DefaultAnswered", {ipp::kCupsGetDefault, Act::DropAnswer}, false, {kCompleted}},
        LineDropped{"PrinterAsked", {ipp::kGetPrinterAttributes, Act::DropRequest}, false, {kCompleted}},
        LineDropped{"PrinterAnswered", {ipp::kGetPrinterAttributes, Act::DropAnswer}, false, {kCompleted}},
        LineDropped{"JobAsked", {ipp::kCreateJob, Act::DropRequest}, false, {kCompleted}},
        LineDropped{"JobMade", {ipp::kCreateJob, Act::DropAnswer}, false, {kCanceled, kCompleted}},
        LineDropped{"IdentityAsked",
                    {ipp::kGetJobAttributes, Act::DropRequest, 0ms, 1, kIdentify},
                    false,
                    {kCanceled, kCompleted}},
        LineDropped{"IdentityAnswered",
                    {ipp::kGetJobAttributes, Act::DropAnswer, 0ms, 1, kIdentify},
                    false,
                    {kCanceled, kCompleted}},
        LineDropped{"DocumentSent", {ipp::kSendDocument, Act::DropRequest}, false, {kCanceled, kCompleted}},
        LineDropped{"DocumentTaken", {ipp::kSendDocument, Act::DropAnswer}, true, {kCompleted}},
        LineDropped{
            "ConfirmationAsked", {ipp::kGetJobAttributes, Act::DropRequest, 0ms, 1, kConfirm}, true, {kCompleted}},
        LineDropped{
            "ConfirmationAnswered", {ipp::kGetJobAttributes, Act::DropAnswer, 0ms, 1, kConfirm}, true, {kCompleted}}),
    [](const ::testing::TestParamInfo<LineDropped>& param) { return param.param.What; });

// The scheduler crashes while our job waits for its document and starts again
// without its records: our job is gone, and its number goes to another user's
// job. That job is neither cancelled nor counted as our report.
class NumberReusedTest : public SpoolerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NumberReusedTest, AnotherUsersJobIsNeverTakenForOurs) {
  const bool strangers_job_held = GetParam();
  const std::string strangers_text = "another user's report\r\n";
  CupsRelay relay(Cups().ServerSocket());
  relay.Add({ipp::kGetJobAttributes, Act::HoldAnswer});  // the job is made, our hand-over waits
  Spooler spooler(Settings(5s));
  std::future<PrintResult> first = std::async(std::launch::async, [&] { return spooler.Submit(LinesOf(kReport)); });
  ASSERT_TRUE(relay.WaitUntilHeld()) << relay.OperationsText();
  const int ours = Cups().JobList().back().Id;

  Cups().RestartAfterCrash();
  int strangers = 0;
  while (strangers < ours) strangers = Cups().SubmitAs("stranger", strangers_text, strangers_job_held);
  ASSERT_EQ(strangers, ours);
  // Every job of the other user prints unless held, ours (once) after them.
  std::vector<std::string> printed(strangers_job_held ? 0 : ours, strangers_text);
  ASSERT_EQ(Cups().WaitForJobs(printed.size()).size(), printed.size());
  relay.DropHeld();
  EXPECT_EQ(first.get(), kLineClosed);

  EXPECT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Accepted()) << relay.OperationsText();
  const std::vector<CupsScheduler::JobEntry> jobs = Cups().SettledJobList();
  ASSERT_EQ(jobs.size(), static_cast<size_t>(ours + 1));
  EXPECT_EQ(jobs[ours - 1].State, strangers_job_held ? kHeld : kCompleted) << "the other user's job was touched";
  EXPECT_EQ(jobs[ours - 1].User, "stranger");
  EXPECT_EQ(jobs[ours].State, kCompleted);
  printed.push_back(kReport);
  const std::vector<std::string> received = Cups().WaitForJobs(printed.size());
  EXPECT_EQ(received, printed);
}

INSTANTIATE_TEST_SUITE_P(Restart, NumberReusedTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& param) {
  return param.param ? "TheOtherJobIsHeld" : "TheOtherJobPrinted";
});

// An interruption (a signal, as the terminal host sees it) while the hand-over
// waits for any answer: the hand-over ends at once, and the spooler's end
// drops the job it left incomplete. A job that has its document stays to print.
struct Window {
  const char* What;
  CupsRelay::Rule Held;
  std::vector<int> States;
};

void PrintTo(const Window& param, std::ostream* out) { *out << param.What; }

class InterruptionTest : public SpoolerTest, public ::testing::WithParamInterface<Window> {};

TEST_P(InterruptionTest, EndsTheHandOverAtOnceAndLeavesNoIncompleteJob) {
  CupsRelay relay(Cups().ServerSocket());
  relay.Add(GetParam().Held);
  std::atomic<bool> interrupted{false};
  std::optional<Spooler> spooler;
  spooler.emplace(Settings(10s), [&] { return interrupted.load(); });
  std::future<PrintResult> result = std::async(std::launch::async, [&] { return spooler->Submit(LinesOf(kReport)); });
  ASSERT_TRUE(relay.WaitUntilHeld()) << relay.OperationsText();
  const Clock::time_point signalled = Clock::now();
  interrupted = true;
  InterruptHandOver();  // as the signal handler does
  EXPECT_EQ(result.get(), kInterrupted);
  EXPECT_LT(SecondsSince(signalled), 0.2) << "the interruption waited for the print system";
  const Clock::time_point ending = Clock::now();
  spooler.reset();
  EXPECT_LT(SecondsSince(ending), 0.3) << "the end of the run waited for the print system";
  EXPECT_EQ(Cups().SettledStates(), GetParam().States) << relay.OperationsText();
}

INSTANTIATE_TEST_SUITE_P(
    EachWindow, InterruptionTest,
    ::testing::Values(Window{"Default", {ipp::kCupsGetDefault, Act::HoldAnswer}, {}},
                      Window{"Printer", {ipp::kGetPrinterAttributes, Act::HoldAnswer}, {}},
                      Window{"JobMade", {ipp::kCreateJob, Act::HoldAnswer}, {kCanceled}},
                      Window{"Identity", {ipp::kGetJobAttributes, Act::HoldAnswer, 0ms, 1, kIdentify}, {kCanceled}},
                      Window{"DocumentSent", {ipp::kSendDocument, Act::HoldRequest}, {kCanceled}},
                      Window{"DocumentTaken", {ipp::kSendDocument, Act::HoldAnswer}, {kCompleted}},
                      Window{
                          "Confirmation", {ipp::kGetJobAttributes, Act::HoldAnswer, 0ms, 1, kConfirm}, {kCompleted}}),
    [](const ::testing::TestParamInfo<Window>& param) { return param.param.What; });

// When the scheduler does not answer at the end of the run, the end does not
// wait for it: the job waiting for its document is left held, for the
// scheduler to drop when its own time for a missing document runs out.
TEST_F(SpoolerTest, ASilentSchedulerAtTheEndLeavesTheHeldJobAndDoesNotWait) {
  CupsRelay relay(Cups().ServerSocket());
  relay.Add({ipp::kGetJobAttributes, Act::HoldAnswer});
  std::optional<Spooler> spooler;
  spooler.emplace(Settings(500ms));
  EXPECT_EQ(spooler->Submit(LinesOf(kReport)),
            PrintResult::Refused("The print system did not answer within 0.5 seconds."));
  Cups().Pause();
  const Clock::time_point ending = Clock::now();
  spooler.reset();
  EXPECT_LT(SecondsSince(ending), 0.3);
  Cups().Resume();
  EXPECT_EQ(Cups().SettledStates(), std::vector<int>{kHeld});
}

// A print server that turns a request away: an HTTP status instead of the
// answer, or an answer whose IPP status says it failed. The reason is the
// status in the print system's words, at once; the next try prints once, and
// a job the refused try left without its report is cancelled.
TEST_F(SpoolerTest, ARefusalByStatusIsToldInItsWordsAtOnce) {
  struct Case {
    const char* what;
    CupsRelay::Rule rule;
    std::string reason;
    std::vector<int> states;
  };
  const auto status = [](int operation, Act what, int code, int times = 1) {
    CupsRelay::Rule rule{operation, what, 0ms, times};
    rule.Status = code;
    return rule;
  };
  const std::string refused = "The print system refused the report: ";
  const std::vector<Case> cases{
      {"HTTP 500 for the default",
       status(ipp::kCupsGetDefault, Act::AnswerHttpStatus, 500),
       refused + "500 Internal Server Error",
       {kCompleted}},
      {"HTTP 503 for the printer",
       status(ipp::kGetPrinterAttributes, Act::AnswerHttpStatus, 503),
       refused + "503 Service Unavailable",
       {kCompleted}},
      {"HTTP 503 for the job",
       status(ipp::kCreateJob, Act::AnswerHttpStatus, 503),
       refused + "503 Service Unavailable",
       {kCompleted}},
      {"HTTP 500 for the document",
       status(ipp::kSendDocument, Act::AnswerHttpStatus, 500),
       refused + "500 Internal Server Error",
       {kCanceled, kCompleted}},
      {"IPP internal error for the printer",
       status(ipp::kGetPrinterAttributes, Act::AnswerIppStatus, 0x0500),
       refused + "server-error-internal-error",
       {kCompleted}},
      {"IPP internal error for the job",
       status(ipp::kCreateJob, Act::AnswerIppStatus, 0x0500),
       refused + "server-error-internal-error",
       {kCanceled, kCompleted}},
      // Every request, the library's upgrade to TLS included, is met with
      // HTTP 426: the library cannot give what the server wants.
      {"HTTP 426 for everything",
       status(ipp::kAny, Act::AnswerHttpStatus, 426, CupsRelay::kEvery),
       "The print system wants an encrypted connection, and none could be made.",
       {kCompleted}},
  };
  size_t printed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = Cups().JobList().size();
    CupsRelay relay(Cups().ServerSocket());
    relay.Add(c.rule);
    Spooler spooler(Settings(3s));
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Refused(c.reason)) << relay.OperationsText();
    EXPECT_LT(SecondsSince(start), 1.0) << "a refusal is told at once";
    relay.ClearRules();
    EXPECT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Accepted()) << relay.OperationsText();
    EXPECT_EQ(Cups().SettledStates(before), c.states) << relay.OperationsText();
    EXPECT_EQ(Cups().WaitForJobs(++printed).size(), printed);
  }
}

// The whole report went, and then every answer about the job was lost: the
// message says just that; the next try finds the job printed and says so,
// with one copy at the printer.
TEST_F(SpoolerTest, AnAnswerLostAfterTheWholeReportIsToldAndTheNextTrySaysItPrinted) {
  CupsRelay relay(Cups().ServerSocket());
  relay.Add({ipp::kSendDocument, Act::DropAnswer});
  relay.Add({ipp::kGetJobAttributes, Act::DropAnswer, 0ms, CupsRelay::kEvery, kConfirm});
  Spooler spooler(Settings(3s));
  EXPECT_EQ(spooler.Submit(LinesOf(kReport)), Refusal(PrintReason::AnswerLost)) << relay.OperationsText();
  relay.ClearRules();
  EXPECT_EQ(spooler.Submit(LinesOf(kReport)),
            PrintResult::AcceptedWith("The report of the last try was printed after all; it was not sent again."))
      << relay.OperationsText();
  EXPECT_TRUE(Printed({kReport}, {kCompleted})) << relay.OperationsText();
}

// How many threads and descriptors the process has now.
size_t Entries(const char* folder) {
  return static_cast<size_t>(
      std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// A queue whose policy wants a user name and password for a job, reached over
// TCP as a remote print server is: the message comes at once, nothing is
// written to the terminal, no job is made, and each try leaves no thread or
// descriptor behind. (That the library never reads the terminal is seen
// through a real one, in the end-to-end tests.)
TEST(SpoolerPassword, AQueueThatWantsAPasswordIsToldAtOnceAndLeavesNothingBehind) {
  if (const std::string why = CupsScheduler::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  CupsScheduler cups(CupsScheduler::Options{true});
  Spooler spooler(Settings(3s));
  const size_t threads = Entries("/proc/self/task"), descriptors = Entries("/proc/self/fd");
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    PrintResult result;
    const Clock::time_point start = Clock::now();
    const std::string shown = TerminalOutputOf([&] { result = spooler.Submit(LinesOf(kReport)); });
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_EQ(result, Refusal(PrintReason::WantsPassword)) << cups.Log();
    EXPECT_EQ(shown, "") << "the library wrote to the terminal";
    EXPECT_EQ(Entries("/proc/self/task"), threads);
    EXPECT_EQ(Entries("/proc/self/fd"), descriptors);
  }
  EXPECT_TRUE(cups.JobList().empty());
}

TEST(SpoolerLibrary, ALibraryThatCannotBeUsedIsAPrinterMessageWithItsReason) {
  struct Case {
    std::string library;
    std::string reason;
  } cases[] = {
      {"libquorven-no-such-library.so.2",
       "Printing needs the CUPS library libquorven-no-such-library.so.2, which is not installed."},
      // A library, but not the print library.
      {"libz.so.1", "The CUPS library libz.so.1 has no cupsAddOption, which printing needs."},
  };
  for (const Case& c : cases) {
    PrintSettings settings = Settings();
    settings.Library = c.library;
    Spooler spooler(settings);
    for (int attempt = 1; attempt <= 2; ++attempt)
      EXPECT_EQ(spooler.Submit(LinesOf(kReport)), PrintResult::Refused(c.reason));
  }
}

TEST(SpoolerUnreachable, AnEmptyJobIsTakenWithoutAskingThePrintSystem) {
  TemporaryFolder empty("spool-none");
  ScopedEnvironment server("CUPS_SERVER", empty.Path() + "/no-such.sock");
  Spooler spooler(Settings());
  EXPECT_EQ(spooler.Submit(LinesOf("")), PrintResult::Accepted());
  EXPECT_FALSE(spooler.Submit(LinesOf(kReport)).Taken);
}

}  // namespace
}  // namespace quorven
