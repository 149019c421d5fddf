// The file that stands in for a printer: reports appended whole and in order,
// and every file that does not take one is a refusal naming it.
#include "platform/report_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/support/cups_scheduler.h"
#include "support/print_result.h"

namespace quorven {
namespace {

using namespace std::chrono_literals;
using testing::TemporaryFolder;
using Clock = std::chrono::steady_clock;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AppendToFile, ReportsFollowOneAnotherInTheFile) {
  TemporaryFolder folder("print-to");
  const std::string path = folder.Path() + "/reports.txt";
  EXPECT_EQ(AppendToFile(path, "first\n", 1s, {}), PrintResult::Accepted());
  EXPECT_EQ(AppendToFile(path, "second\n", 1s, {}), PrintResult::Accepted());
  EXPECT_EQ(ReadWhole(path), "first\nsecond\n");
}

TEST(AppendToFile, AFileThatCannotBeWrittenIsARefusalNamingIt) {
  TemporaryFolder folder("print-to");
  const std::string fifo = folder.Path() + "/no-reader";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {folder.Path() + "/missing/reports.txt", folder.Path() + "/missing/reports.txt: No such file or directory"},
      {folder.Path(), folder.Path() + ": Is a directory"},
      // A pipe nobody reads from is not waited for.
      {fifo, fifo + ": No such device or address"},
  };
  for (const Case& c : cases) {
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(AppendToFile(c.path, "report\n", 5s, {}), PrintResult::Refused(c.reason));
    EXPECT_LT(Clock::now() - start, 1s) << c.path;
  }
}

// A reader that takes nothing: the write waits for the pipe until the deadline,
// or until an interruption.
TEST(AppendToFile, APipeThatIsNotReadEndsAtTheDeadlineOrTheInterruption) {
  TemporaryFolder folder("print-to");
  const std::string fifo = folder.Path() + "/stalled";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const std::string report(1024 * 1024, 'r');

  Clock::time_point start = Clock::now();
  EXPECT_EQ(AppendToFile(fifo, report, 500ms, {}), PrintResult::Refused(fifo + ": not written within 0.5 seconds"));
  EXPECT_GE(Clock::now() - start, 450ms);
  EXPECT_LT(Clock::now() - start, 1s);

  const Clock::time_point interrupt_at = Clock::now() + 200ms;
  start = Clock::now();
  const PrintResult interrupted = AppendToFile(fifo, report, 10s, [&] { return Clock::now() >= interrupt_at; });
  EXPECT_FALSE(interrupted.Taken);
  EXPECT_LT(Clock::now() - start, 500ms);
  ::close(reader);
}

// A write cut short (here by the file size limit) takes back what it added, so
// that trying again leaves one whole report.
TEST(AppendToFile, AReportCutShortIsTakenBack) {
  TemporaryFolder folder("print-to");
  const std::string path = folder.Path() + "/reports.txt";
  ASSERT_EQ(AppendToFile(path, "first\n", 1s, {}), PrintResult::Accepted());

  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  const PrintResult cut = AppendToFile(path, std::string(5000, 'x'), 1s, {});
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &saved, nullptr);

  EXPECT_EQ(cut, PrintResult::Refused(path + ": File too large"));
  EXPECT_EQ(ReadWhole(path), "first\n");
}

}  // namespace
}  // namespace quorven
