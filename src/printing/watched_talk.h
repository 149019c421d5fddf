// A talk with the print system on a thread of its own, watched by the calling
// thread for the deadline and for whatever ends the run meanwhile.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "printing/hand_over.h"

namespace quorven {

// How long a talk that was cut may take to end before it is left to end by itself.
inline constexpr std::chrono::milliseconds kCutGrace{100};

// The deadline and the interruption of one hand-over, shared by the thread
// that talks and the thread that watches.
class HandOverWatch {
 public:
  explicit HandOverWatch(HandOverClock::time_point end) : end_(end) {}
  HandOverWatch(const HandOverWatch&) = delete;
  HandOverWatch& operator=(const HandOverWatch&) = delete;

  // False once the deadline has passed or the talk was cut.
  bool GoOn() const { return !timed_out_ && !stopped_ && HandOverClock::now() < end_; }
  bool TimedOut() const { return timed_out_ || (!stopped_ && HandOverClock::now() >= end_); }
  bool Stopped() const { return stopped_; }
  int MillisecondsLeft() const;

  // The talking thread's line now (-1: none), for a cut to shut down.
  void UseSocket(int fd);
  // For the library's connect loop, which gives up once it holds 1.
  int* ConnectCancel() { return &connect_cancel_; }

  // The watching thread ends the talk: the line is shut down, and so is a
  // connect in progress. Stop is safe in a signal handler.
  void TimeOut();
  void Stop() noexcept;

 private:
  void Cut() noexcept;

  HandOverClock::time_point end_;
  std::atomic<bool> timed_out_{false};
  std::atomic<bool> stopped_{false};
  std::atomic<int> socket_{-1};
  int connect_cancel_ = 0;  // read by the library; written through std::atomic_ref
};

enum class Watched {
  Ended,        // the talk ran to its end
  LeftRunning,  // cut, it did not end within kCutGrace: it ends by itself, later
  NoThread,     // no thread could be started; the talk did not run
};

// Runs `talk` on a thread of its own, with every signal blocked there, while
// the calling thread watches: at the watch's deadline, or as soon as
// `interrupted` says so, the talk is cut. A thread, because the library's waits
// see neither a signal nor the terminal's going, and some of them (resolving
// the server's name, looking for printers on the network) not even a socket
// shut down under them, so only a thread that is not in them can end the run
// in time; and because the library keeps its settings (the server, the user,
// its last error) for each thread, so every hand-over reads them afresh, as
// lp does. Everything `talk` touches must be its own (held by the function),
// as it may outlive the call.
Watched RunWatched(const std::shared_ptr<HandOverWatch>& watch, const Interrupted& interrupted,
                   std::function<void()> talk);

// Stops the talk in progress, as its watch would for an interruption: no
// further request is made and its line is shut down. Safe in a signal handler.
void StopTalkInProgress() noexcept;

}  // namespace quorven
