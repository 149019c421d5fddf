// The file that stands in for a printer: reports appended whole and in order,
// every file that does not take one refused with its name, and a device slower
// than the deadline given each report once.
#include "printing/report_file.h"

#include "printing/spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "printing/support/cups_scheduler.h"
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
  EXPECT_EQ(AppendToFile(path, "first\n", 0, 1s, {}).Result, PrintResult::Accepted());
  EXPECT_EQ(AppendToFile(path, "second\n", 0, 1s, {}).Result, PrintResult::Accepted());
  EXPECT_EQ(ReadWhole(path), "first\nsecond\n");
}

TEST(AppendToFile, AFileThatCannotBeWrittenIsRefusedNamingIt) {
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
    EXPECT_EQ(AppendToFile(c.path, "report\n", 0, 5s, {}).Result, PrintResult::Refused(c.reason));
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
  const AppendOutcome stalled = AppendToFile(fifo, report, 0, 500ms, {});
  EXPECT_EQ(stalled.Result, PrintResult::Refused(fifo + ": not written within 0.5 seconds"));
  EXPECT_GT(stalled.Taken, 0u) << "the pipe's buffer took a part";
  EXPECT_GE(Clock::now() - start, 450ms);
  EXPECT_LT(Clock::now() - start, 1s);

  const Clock::time_point interrupt_at = Clock::now() + 200ms;
  start = Clock::now();
  const AppendOutcome interrupted =
      AppendToFile(fifo, report, stalled.Taken, 10s, [&] { return Clock::now() >= interrupt_at; });
  EXPECT_FALSE(interrupted.Result.Taken);
  EXPECT_EQ(interrupted.Taken, stalled.Taken) << "the full pipe took no more";
  EXPECT_LT(Clock::now() - start, 500ms);
  ::close(reader);
}

// A write cut short (here by the file size limit) takes back what it added, so
// that trying again leaves one whole report.
TEST(AppendToFile, AReportCutShortIsTakenBack) {
  TemporaryFolder folder("print-to");
  const std::string path = folder.Path() + "/reports.txt";
  ASSERT_EQ(AppendToFile(path, "first\n", 0, 1s, {}).Result, PrintResult::Accepted());

  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  const AppendOutcome cut = AppendToFile(path, std::string(5000, 'x'), 0, 1s, {});
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &saved, nullptr);

  EXPECT_EQ(cut.Result, PrintResult::Refused(path + ": File too large"));
  EXPECT_EQ(cut.Taken, 0u);
  EXPECT_EQ(ReadWhole(path), "first\n");
}

// A device that reads later than the deadline, here a pipe of 4 KB: the first
// try ends at the deadline with a part taken, and the try after it sends the
// rest, so the reader gets the report exactly once.
TEST(AppendToFile, ADeviceSlowerThanTheDeadlineGetsTheReportOnce) {
  TemporaryFolder folder("print-to");
  const std::string fifo = folder.Path() + "/slow-device";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
  // A writer of the test's own, so that the reader sees no end between the tries.
  const int keep_open = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(keep_open, 0);
  std::vector<std::string> job;  // as the printed report hands it over
  std::string report;            // as the file is to get it
  for (int line = 0; report.size() < 20000; ++line) {
    job.push_back("line " + std::to_string(line) + " of the report");
    report += job.back() + "\n";
  }

  constexpr auto kDeadline = 500ms;
  const Clock::time_point start = Clock::now();
  std::string received;
  std::thread device([&] {
    std::this_thread::sleep_until(start + kDeadline + 300ms);  // later than the deadline
    char buffer[1024];
    while (received.size() < report.size() && Clock::now() < start + 10s) {
      const ssize_t n = ::read(reader, buffer, sizeof buffer);
      if (n > 0)
        received.append(buffer, static_cast<size_t>(n));
      else
        std::this_thread::sleep_for(1ms);
    }
  });
  PrintSettings settings;
  settings.PrintTo = fifo;
  settings.Deadline = kDeadline;
  {
    Spooler spooler(settings);
    EXPECT_EQ(spooler.Submit(job), PrintResult::Refused(fifo + ": not written within 0.5 seconds"));
    EXPECT_EQ(spooler.Submit(job), PrintResult::Accepted()) << "the key after the message";
  }
  device.join();
  ::close(keep_open);
  ::close(reader);
  EXPECT_EQ(received.size(), report.size());
  EXPECT_TRUE(received == report) << "the device got a part twice or lost one";
}

}  // namespace
}  // namespace quorven
