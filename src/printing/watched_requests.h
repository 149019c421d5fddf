// The print system's requests made on a thread of their own, watched by the
// calling thread against the deadline and for whatever ends the run meanwhile.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "printing/submission.h"

namespace quorven {

// How long requests that were cut may take to end before they are left to end by themselves.
inline constexpr std::chrono::milliseconds kCutGrace{100};

// The deadline and the interruption of one run of requests, shared by the
// thread that makes them and the thread that watches.
class RequestWatch {
 public:
  explicit RequestWatch(SubmissionClock::time_point end) : end_(end) {}
  RequestWatch(const RequestWatch&) = delete;
  RequestWatch& operator=(const RequestWatch&) = delete;

  // False once the deadline has passed or the requests were cut.
  bool GoOn() const { return !timed_out_ && !stopped_ && SubmissionClock::now() < end_; }
  bool TimedOut() const { return timed_out_ || (!stopped_ && SubmissionClock::now() >= end_); }
  bool Stopped() const { return stopped_; }
  int MillisecondsLeft() const;

  // The requesting thread's connection now (-1: none), for a cut to shut down.
  void UseSocket(int fd);
  // For the library's connect loop, which gives up once it holds 1.
  int* ConnectCancel() { return &connect_cancel_; }

  // The watching thread ends the requests: the connection is shut down, and
  // so is a connect in progress. Stop is safe in a signal handler.
  void TimeOut();
  void Stop() noexcept;

 private:
  void Cut() noexcept;

  SubmissionClock::time_point end_;
  std::atomic<bool> timed_out_{false};
  std::atomic<bool> stopped_{false};
  std::atomic<int> socket_{-1};
  int connect_cancel_ = 0;  // read by the library; written through std::atomic_ref
};

enum class Watched {
  Ended,        // the requests ran to their end
  LeftRunning,  // cut, they did not end within kCutGrace: they end by themselves, later
  NoThread,     // no thread could be started; no request was made
};

// Runs `requests` on a thread of its own, with every signal blocked there,
// while the calling thread watches: at the watch's deadline, or as soon as
// `interrupted` says so, the requests are cut. A thread, because the library's
// waits see neither a signal nor the terminal's going, and some of them
// (resolving the server's name, looking for printers on the network) not even
// a socket shut down under them, so only a thread that is not in them can end
// the run in time; and because the library keeps its settings (the server,
// the user, its last error) for each thread, so every submission reads them
// afresh, as lp does. Everything `requests` touches must be its own (held by
// the function), as it may outlive the call.
Watched RunWatched(const std::shared_ptr<RequestWatch>& watch, const Interrupted& interrupted,
                   std::function<void()> requests);

// Stops the requests in progress, as their watch would for an interruption:
// no further request is made and their connection is shut down. Safe in a
// signal handler.
void StopRequestsInProgress() noexcept;

}  // namespace quorven
