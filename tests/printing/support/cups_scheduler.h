// A private CUPS scheduler for tests: its own cupsd in a temporary folder, one
// raw queue "testq" as the default destination (more can be added), and for
// each queue a socket printer on 127.0.0.1 that keeps every job it is sent,
// byte for byte.
//
// While a CupsScheduler lives, CUPS_SERVER names its socket (and LPDEST and
// PRINTER are unset) in this process's environment, so the CUPS library here
// and the program under test, started from here, print to it and never to the
// machine's own printers. Each instance has its own folder and port, so tests may run in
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

// A printer on a TCP port of 127.0.0.1 that a raw queue sends to: each
// connection is one job, complete once the sender closed it.
class SocketPrinter {
 public:
  SocketPrinter();  // listens on a free port; throws std::runtime_error if it cannot
  SocketPrinter(const SocketPrinter&) = delete;
  SocketPrinter& operator=(const SocketPrinter&) = delete;
  ~SocketPrinter();

  int Port() const { return port_; }
  // Waits until at least `count` jobs have come or `timeout` has passed; all
  // jobs received so far, in arrival order.
  std::vector<std::string> WaitForJobs(size_t count, std::chrono::milliseconds timeout);
  std::vector<std::string> Jobs() const;

 private:
  void Serve();

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> jobs_;
};

class CupsScheduler {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr const char* kQueue = "testq";

  // IPP job states.
  static constexpr int kPending = 3, kHeld = 4, kProcessing = 5, kStopped = 6, kCanceled = 7, kAborted = 8,
                       kCompleted = 9;

  // A job as the scheduler lists it.
  struct JobEntry {
    int Id;
    std::string Queue;
    int State;  // kPending ... kCompleted
    std::string User;
    std::string Title;
  };

  // How the scheduler is set up beyond the default.
  struct Options {
    // Create-Job and Print-Job want a user name and password (HTTP Basic), and
    // the scheduler listens on a TCP port of 127.0.0.1 too, which CUPS_SERVER
    // then names: over its own socket it would take the peer's credentials
    // instead of asking.
    bool PasswordForJobs = false;
  };

  // Empty when a scheduler can run here; otherwise why not (cupsd or its
  // administration tools not installed), fit for GTEST_SKIP.
  static std::string Unavailable();

  // Starts cupsd, the socket printer and the queue, and points CUPS_SERVER at
  // the scheduler. Throws std::runtime_error, with the scheduler's log, when
  // any step fails.
  CupsScheduler() : CupsScheduler(Options()) {}
  explicit CupsScheduler(Options options);
  CupsScheduler(const CupsScheduler&) = delete;
  CupsScheduler& operator=(const CupsScheduler&) = delete;
  // Stops cupsd and the printer, removes the folder, restores the environment.
  ~CupsScheduler();

  // The scheduler's Unix socket, as CUPS_SERVER holds it.
  const std::string& ServerSocket() const { return socket_; }
  // "127.0.0.1:PORT" with PasswordForJobs, as CUPS_SERVER then holds it; else empty.
  const std::string& TcpAddress() const { return tcp_; }
  // The scheduler's folder (cupsd.conf, log/error_log, spool, ...).
  const std::string& Folder() const { return folder_->Path(); }
  // The default queue's printer port on 127.0.0.1.
  int PrinterPort() const { return printers_.front().Printer->Port(); }

  // Another raw queue with a printer of its own; not the default.
  void AddQueue(const std::string& queue);
  // Deletes a queue; without queues there is no default destination.
  void RemoveQueue(const std::string& queue);
  // The queue holds every new job until it is released.
  void HoldNewJobs(const std::string& queue = kQueue);
  // The queue refuses new jobs / takes them again.
  void RejectJobs(const std::string& queue = kQueue);
  void AcceptJobs(const std::string& queue = kQueue);
  // The queue's printer stops (cupsdisable): new jobs wait their turn with
  // their documents until it starts again.
  void StopPrinter(const std::string& queue = kQueue);
  // Cancels a job, as its owner would with cancel.
  void CancelJob(int id);
  // The queue's device becomes one that cannot be reached, the queue aborts a
  // job its device fails, and its printer starts again: a job waiting its
  // turn is aborted about a second later.
  void FailDeviceAndStartPrinter(const std::string& queue = kQueue);
  // Freezes cupsd with SIGSTOP: connections are still accepted by the kernel,
  // and nothing is answered until Resume sends SIGCONT.
  void Pause();
  void Resume();
  // Ends cupsd; CUPS_SERVER still names its socket, so printing fails.
  void Stop();
  bool Running() const { return cupsd_ > 0; }
  // Kills cupsd and starts it again without the records it had: job numbers
  // begin again at 1, and the queues are set up afresh, as after a crash
  // before the scheduler saved its state.
  void RestartAfterCrash();

  // A job of another user, `user`, with `text` as its document, held until
  // released when `held`; its number.
  int SubmitAs(const std::string& user, const std::string& text, bool held);

  // The jobs the queue's printer has received, as SocketPrinter gives them.
  std::vector<std::string> WaitForJobs(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10),
                                       const std::string& queue = kQueue);
  std::vector<std::string> Jobs(const std::string& queue = kQueue) const;
  // Every job the scheduler knows, finished ones included, oldest first.
  std::vector<JobEntry> JobList() const;
  // The job list once no job is pending or processing any more (held ones
  // stay held), or as it is when `timeout` has passed.
  std::vector<JobEntry> SettledJobList(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // The states of the jobs from the `from`th on (0 for all), oldest first, once settled.
  std::vector<int> SettledStates(size_t from = 0) const;

  // The tail of the scheduler's error log, for failure messages.
  std::string Log() const;

 private:
  // Undoes whatever the constructor got done, in reverse.
  void Shutdown();
  void WriteConfiguration() const;
  void StartScheduler();
  void SetUpQueue(const std::string& queue, int port);
  void WaitForSocket();
  SocketPrinter& PrinterOf(const std::string& queue) const;
  // Runs a CUPS tool (found on PATH or in the sbin folders) to its end.
  void RunTool(const std::string& tool, const std::vector<std::string>& arguments) const;

  struct Queue {
    std::string Name;
    std::unique_ptr<SocketPrinter> Printer;
  };

  Options options_;
  std::unique_ptr<TemporaryFolder> folder_;
  std::string socket_;
  std::string tcp_;
  pid_t cupsd_ = -1;
  bool paused_ = false;
  std::vector<Queue> printers_;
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
