// A private CUPS scheduler for tests: its own cupsd in a temporary folder, one
// raw queue "testq" as the default destination, and a socket printer on
// 127.0.0.1 that keeps every job it is sent, byte for byte.
//
// While a CupsScheduler lives, CUPS_SERVER names its socket (and LPDEST and
// PRINTER are unset) in this process's environment, so `lp` and the program
// under test, started from here, print to it and never to the machine's own
// printers. Each instance has its own folder and port, so tests may run in
// parallel processes. One instance at a time in a process (the environment is
// shared). cupsd is ended with the thread that made the scheduler, so make it
// on the test's own thread; a test that crashes leaves no scheduler running.
//
//   TEST_F(CupsSchedulerTest, Prints) {          // skips when cupsd is missing
//     ... run something that prints ...
//     std::vector<std::string> jobs = Cups().WaitForJobs(1);
//     ASSERT_EQ(jobs.size(), 1u);
//   }
//
// or, without the gtest fixture:
//
//   if (std::string why = CupsScheduler::Unavailable(); !why.empty()) GTEST_SKIP() << why;
//   CupsScheduler cups;                        // throws std::runtime_error if it fails
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace quorven::testing {

// Sets (or, given nullopt, removes) one environment variable for its lifetime
// and puts the old value back afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment();

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A temporary folder, removed with everything in it when the object goes.
class TemporaryFolder {
 public:
  // `label` becomes part of the name: /tmp/quorven-<label>-XXXXXX.
  explicit TemporaryFolder(const std::string& label);
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

class CupsScheduler {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr const char* kQueue = "testq";

  // Empty when a scheduler can run here; otherwise why not (cupsd, lp or
  // lpadmin not installed), fit for GTEST_SKIP.
  static std::string Unavailable();

  // Starts cupsd, the socket printer and the queue, and points CUPS_SERVER at
  // the scheduler. Throws std::runtime_error, with the scheduler's log, when
  // any step fails.
  CupsScheduler();
  CupsScheduler(const CupsScheduler&) = delete;
  CupsScheduler& operator=(const CupsScheduler&) = delete;
  // Stops cupsd and the printer, removes the folder, restores the environment.
  ~CupsScheduler();

  // The scheduler's Unix socket, as CUPS_SERVER holds it.
  const std::string& ServerSocket() const { return socket_; }
  // The scheduler's folder (cupsd.conf, log/error_log, spool, ...).
  const std::string& Folder() const { return folder_->Path(); }
  // The printer's TCP port on 127.0.0.1.
  int PrinterPort() const { return port_; }

  // The queue refuses new jobs (lp then fails at once) / takes them again.
  void RejectJobs();
  void AcceptJobs();
  // Ends cupsd; CUPS_SERVER still names its socket, so printing fails.
  void Stop();
  bool Running() const { return cupsd_ > 0; }

  // Waits until the printer has received at least `count` jobs or `timeout`
  // has passed, and returns all jobs received so far, in arrival order. A job
  // is the bytes of one connection, complete once the sender closed it.
  std::vector<std::string> WaitForJobs(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The jobs received so far, without waiting.
  std::vector<std::string> Jobs() const;

  // The tail of the scheduler's error log, for failure messages.
  std::string Log() const;

 private:
  // Undoes whatever the constructor got done, in reverse.
  void Shutdown();
  void WriteConfiguration() const;
  void StartScheduler();
  void WaitForSocket();
  void StartPrinter();
  void ServePrinter();
  // Runs a CUPS tool (found on PATH or in the sbin folders) to its end.
  void RunTool(const std::string& tool, const std::vector<std::string>& arguments) const;

  std::unique_ptr<TemporaryFolder> folder_;
  std::string socket_;
  pid_t cupsd_ = -1;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread printer_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> jobs_;
  std::vector<std::unique_ptr<ScopedEnvironment>> environment_;
};

// A gtest fixture holding one scheduler; skips the test when none can run.
class CupsSchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { cups_.reset(); }
  CupsScheduler& Cups() { return *cups_; }

 private:
  std::unique_ptr<CupsScheduler> cups_;
};

}  // namespace quorven::testing
