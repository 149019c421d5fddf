// The file that stands in for a printer: reports appended whole and in order,
// every file that does not take one refused with its name, a device slower
// than the deadline given each report once, and the whole report again for a
// pipe whose reader went away or a path that names another file by the retry.
#include "printing/report_file.h"

#include "printing/spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>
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
  EXPECT_EQ(AppendToFile(path, "first\n", {}, 1s, {}).Result, PrintResult::Accepted());
  EXPECT_EQ(AppendToFile(path, "second\n", {}, 1s, {}).Result, PrintResult::Accepted());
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
    EXPECT_EQ(AppendToFile(c.path, "report\n", {}, 5s, {}).Result, PrintResult::Refused(c.reason));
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
  const AppendOutcome stalled = AppendToFile(fifo, report, {}, 500ms, {});
  EXPECT_EQ(stalled.Result, PrintResult::Refused(fifo + ": not written within 0.5 seconds"));
  EXPECT_GT(stalled.Part.Taken, 0u) << "the pipe's buffer took a part";
  EXPECT_GE(Clock::now() - start, 450ms);
  EXPECT_LT(Clock::now() - start, 1s);

  const Clock::time_point interrupt_at = Clock::now() + 200ms;
  start = Clock::now();
  const AppendOutcome interrupted =
      AppendToFile(fifo, report, stalled.Part, 10s, [&] { return Clock::now() >= interrupt_at; });
  EXPECT_FALSE(interrupted.Result.Taken);
  EXPECT_EQ(interrupted.Part.Taken, stalled.Part.Taken) << "the full pipe took no more";
  EXPECT_LT(Clock::now() - start, 500ms);
  ::close(reader);
}

// A write cut short (here by the file size limit) takes back what it added, so
// that trying again leaves one whole report.
TEST(AppendToFile, AReportCutShortIsTakenBack) {
  TemporaryFolder folder("print-to");
  const std::string path = folder.Path() + "/reports.txt";
  ASSERT_EQ(AppendToFile(path, "first\n", {}, 1s, {}).Result, PrintResult::Accepted());

  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  const AppendOutcome cut = AppendToFile(path, std::string(5000, 'x'), {}, 1s, {});
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &saved, nullptr);

  EXPECT_EQ(cut.Result, PrintResult::Refused(path + ": File too large"));
  EXPECT_EQ(cut.Part.Taken, 0u);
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

// A report of about `size` bytes: the lines the printed report hands over,
// and the bytes a file is to get of them.
struct Job {
  std::vector<std::string> Lines;
  std::string Report;
};

Job JobOf(size_t size, std::string_view label) {
  Job job;
  for (int line = 0; job.Report.size() < size; ++line) {
    job.Lines.push_back(std::string(label) + " line " + std::to_string(line));
    job.Report += job.Lines.back() + "\n";
  }
  return job;
}

// Opens `fifo` to read with a pipe of 4 KB, so that a report of some pages
// fills it; -1 if it cannot.
int OpenSmallPipe(const std::string& fifo) {
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader >= 0 && ::fcntl(reader, F_SETPIPE_SZ, 4096) != 4096) {
    ::close(reader);
    return -1;
  }
  return reader;
}

// A program reading a FIFO in a thread of its own: it takes `limit` bytes and
// goes away, or reads until the end. A writer of the test's own holds the pipe
// open until Finish, so that the end the reader sees is the one the test gives
// once every try is over.
class FifoReader {
 public:
  explicit FifoReader(const std::string& fifo, size_t limit = SIZE_MAX) {
    reader_ = OpenSmallPipe(fifo);
    if (reader_ >= 0) writer_ = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // Reads that wait: the test's writer keeps them from seeing an end too soon.
    if (writer_ < 0 || ::fcntl(reader_, F_SETFL, O_RDONLY) != 0) {
      ADD_FAILURE() << "cannot read " << fifo << ": " << std::strerror(errno);
      return;
    }
    thread_ = std::thread([this, limit] {
      char buffer[1024];
      while (received_.size() < limit) {
        const ssize_t n = ::read(reader_, buffer, std::min(sizeof buffer, limit - received_.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        received_.append(buffer, static_cast<size_t>(n));
      }
      ::close(std::exchange(reader_, -1));
    });
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  ~FifoReader() { Finish(); }

  // Everything the reader got, once it has ended.
  std::string Finish() {
    if (writer_ >= 0) ::close(std::exchange(writer_, -1));
    if (thread_.joinable()) thread_.join();
    if (reader_ >= 0) ::close(std::exchange(reader_, -1));
    return received_;
  }

 private:
  int reader_ = -1;
  int writer_ = -1;
  std::string received_;
  std::thread thread_;
};

PrintSettings PrintingTo(const std::string& path, std::chrono::milliseconds deadline) {
  PrintSettings settings;
  settings.PrintTo = path;
  settings.Deadline = deadline;
  return settings;
}

// The reader takes a part and closes the pipe; what it had not read yet is
// lost with it, so the next reader gets the report from its first byte.
TEST(AppendToFile, AReaderThatGoesAwayMeansTheWholeReportForTheNext) {
  TemporaryFolder folder("print-to");
  const std::string fifo = folder.Path() + "/reader";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const Job job = JobOf(20000, "purchase");
  Spooler spooler(PrintingTo(fifo, 10s));

  FifoReader leaving(fifo, 6000);
  EXPECT_EQ(spooler.Submit(job.Lines),
            PrintResult::Refused(fifo + ": the reader went away; the next try sends the whole report"));
  EXPECT_EQ(leaving.Finish(), job.Report.substr(0, 6000));

  FifoReader next(fifo);
  EXPECT_EQ(spooler.Submit(job.Lines), PrintResult::Accepted()) << "the key after the message";
  const std::string received = next.Finish();
  EXPECT_EQ(received.size(), job.Report.size());
  EXPECT_TRUE(received == job.Report) << "the new reader did not get the report once, byte for byte";
}

// A first try that leaves part of the report in a pipe nobody reads, then the
// path changes hands: what that try left counts for no other file and no other
// reader.
TEST(AppendToFile, WhatATryLeftInAPipeCountsOnlyForThatPipe) {
  TemporaryFolder folder("print-to");
  const std::string path = folder.Path() + "/printer";
  const Job job = JobOf(20000, "purchase");
  const auto first_try = [&](Spooler& spooler) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const int stalled = OpenSmallPipe(path);
    ASSERT_GE(stalled, 0);
    EXPECT_EQ(spooler.Submit(job.Lines), PrintResult::Refused(path + ": not written within 0.2 seconds"));
    ::close(stalled);
  };

  {  // The FIFO removed and a regular file made at its name.
    Spooler spooler(PrintingTo(path, 200ms));
    first_try(spooler);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    std::ofstream{path};
    EXPECT_EQ(spooler.Submit(job.Lines), PrintResult::Accepted());
    EXPECT_TRUE(ReadWhole(path) == job.Report) << "the file did not get the whole report";
    ASSERT_EQ(::unlink(path.c_str()), 0);
  }
  {  // The reader gone by the retry, and a new one there by the try after it.
    Spooler spooler(PrintingTo(path, 200ms));
    first_try(spooler);
    EXPECT_EQ(spooler.Submit(job.Lines), PrintResult::Refused(path + ": No such device or address"));
    FifoReader next(path);
    EXPECT_EQ(spooler.Submit(job.Lines), PrintResult::Accepted());
    EXPECT_TRUE(next.Finish() == job.Report) << "the new reader did not get the whole report";
  }
}

// The same pipe and the same reader, but another report: it is sent whole
// after the part of the first one the pipe holds.
TEST(AppendToFile, AnotherReportIsSentWholeAfterThePartOfTheFirst) {
  TemporaryFolder folder("print-to");
  const std::string fifo = folder.Path() + "/slow-device";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const Job first = JobOf(20000, "first"), second = JobOf(20000, "second");
  const int stalled = OpenSmallPipe(fifo);
  ASSERT_GE(stalled, 0);
  const int keep_open = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(keep_open, 0);
  Spooler spooler(PrintingTo(fifo, 200ms));
  EXPECT_EQ(spooler.Submit(first.Lines), PrintResult::Refused(fifo + ": not written within 0.2 seconds"));

  std::string received;
  std::thread device([&] {
    char buffer[1024];
    pollfd ready{stalled, POLLIN, 0};
    while (::poll(&ready, 1, 10000) > 0) {
      const ssize_t n = ::read(stalled, buffer, sizeof buffer);
      if (n <= 0) break;  // the end, once the test's writer is closed too
      received.append(buffer, static_cast<size_t>(n));
    }
  });
  EXPECT_EQ(spooler.Submit(second.Lines), PrintResult::Accepted());
  ::close(keep_open);
  device.join();
  ::close(stalled);
  ASSERT_GT(received.size(), second.Report.size()) << "the pipe held a part of the first report";
  const size_t part = received.size() - second.Report.size();
  EXPECT_TRUE(received == first.Report.substr(0, part) + second.Report);
}

}  // namespace
}  // namespace quorven
