// Handing print jobs to lp: what reaches the printer, and every way a job is not taken.
#include "platform/spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/support/cups_scheduler.h"

namespace quorven {
namespace {

using testing::CupsSchedulerTest;
using testing::ScopedEnvironment;
using testing::TemporaryFolder;

// A report in miniature: box glyphs, accents and CR LF line ends, as the printer
// holds its jobs.
const std::string kReport =
    "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x90 PURCHASES \xe2\x95\x90\xe2\x95\x90\xe2\x95\x97\r\n"
    "\xe2\x94\x82 Cloak, elven \xc3\xa9 \xc2\xbd  12.500 \xe2\x94\x82\r\n"
    "\xe2\x96\x91\xe2\x96\x92\xe2\x96\x93 \xce\xa9\xcf\x80 \xe2\x88\x9a\r\n"
    "\r\n"
    "  GOLD:  12 \r\n";

// Far beyond a pipe's buffer, so writing it needs many rounds, and an lp that
// quits early leaves the writer with a broken pipe.
std::string LongJob(char mark) {
  std::string job;
  for (int line = 0; job.size() < 400 * 1024; ++line)
    job += std::string(1, mark) + " line " + std::to_string(line) + " \xe2\x96\x88" + std::string(60, mark) + "\r\n";
  return job;
}

// After a call SIGPIPE is as it was: not blocked, not pending, not ignored.
void ExpectSigpipeAsBefore() {
  sigset_t mask;
  sigemptyset(&mask);
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  EXPECT_FALSE(sigismember(&mask, SIGPIPE)) << "SIGPIPE left blocked";
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "SIGPIPE left pending";
  struct sigaction action {};
  sigaction(SIGPIPE, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

// Runs `call` with this process's standard output and error going to a file,
// and returns what was written there: lp must put nothing on the terminal.
template <typename Call>
std::string TerminalOutputOf(Call call) {
  TemporaryFolder folder("lp-out");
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

class Spooler : public CupsSchedulerTest {};

TEST_F(Spooler, JobsArriveByteForByteInTheirOrder) {
  const std::vector<std::string> sent{kReport, LongJob('#')};
  for (const std::string& job : sent) ASSERT_EQ(SubmitToSpooler(job), PrintResult::Accepted) << Cups().Log();
  const std::vector<std::string> received = Cups().WaitForJobs(2);
  ASSERT_EQ(received.size(), 2u) << Cups().Log();
  EXPECT_EQ(received[0], sent[0]);
  EXPECT_EQ(received[1].size(), sent[1].size());
  EXPECT_TRUE(received[1] == sent[1]);
  ExpectSigpipeAsBefore();
}

TEST_F(Spooler, AQueueNotAcceptingJobsTakesNothingUntilItAcceptsAgain) {
  Cups().RejectJobs();
  PrintResult refused = PrintResult::Accepted;
  const std::string shown = TerminalOutputOf([&] { refused = SubmitToSpooler(LongJob('x')); });
  EXPECT_EQ(refused, PrintResult::TimeOut);
  EXPECT_EQ(shown, "") << "lp's complaint reached the terminal";
  ExpectSigpipeAsBefore();

  Cups().AcceptJobs();
  ASSERT_EQ(SubmitToSpooler(kReport), PrintResult::Accepted) << Cups().Log();
  const std::vector<std::string> received = Cups().WaitForJobs(1);
  // The refused job, had it been queued, would have come out first.
  ASSERT_EQ(received.size(), 1u) << Cups().Log();
  EXPECT_EQ(received[0], kReport);
}

TEST_F(Spooler, AStoppedSchedulerTakesNothing) {
  Cups().Stop();
  EXPECT_EQ(SubmitToSpooler(kReport), PrintResult::TimeOut);
  EXPECT_TRUE(Cups().Jobs().empty());
}

// No scheduler, or no lp at all: the environment of the call is changed for it alone.
TEST(SpoolerUnreachable, EveryMissingPieceIsATimeOut) {
  TemporaryFolder empty("lp-none");
  struct Case {
    const char* what;
    const char* variable;
    std::string value;
  };
  const std::vector<Case> cases{
      {"no scheduler behind CUPS_SERVER", "CUPS_SERVER", empty.Path() + "/no-such.sock"},
      {"no lp on PATH", "PATH", empty.Path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintResult result = PrintResult::Accepted;
    std::string shown;
    {
      // Never the machine's own printers, whatever the case.
      ScopedEnvironment server("CUPS_SERVER", empty.Path() + "/no-such.sock");
      ScopedEnvironment changed(c.variable, c.value);
      shown = TerminalOutputOf([&] { result = SubmitToSpooler(kReport); });
    }
    EXPECT_EQ(result, PrintResult::TimeOut);
    EXPECT_EQ(shown, "");
    ExpectSigpipeAsBefore();
  }
}

TEST(SpoolerUnreachable, AnEmptyJobIsTakenWithoutAskingTheSpooler) {
  TemporaryFolder empty("lp-none");
  ScopedEnvironment path("PATH", empty.Path());
  EXPECT_EQ(SubmitToSpooler(""), PrintResult::Accepted);
}

}  // namespace
}  // namespace quorven
