// The requesting thread and its watch: a cut shuts the requests' socket down,
// which ends every wait of the library on it at once.
#include "printing/watched_requests.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace quorven {
namespace {

// How often the watching thread looks at the deadline and for an interruption.
constexpr std::chrono::milliseconds kWatchSlice{10};

// The watch of the requests in progress, for a signal handler; set and cleared by
// the watching thread, the one that takes the signals, so a handler never
// sees it go away under it.
std::atomic<RequestWatch*> g_watch{nullptr};
static_assert(std::atomic<RequestWatch*>::is_always_lock_free, "a signal handler reads it");
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler stops a watch");

// The end of the requests, as the watching thread waits for it.
struct RequestsEnd {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Done = false;
};

}  // namespace

int RequestWatch::MillisecondsLeft() const {
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(end_ - SubmissionClock::now()).count());
}

void RequestWatch::UseSocket(int fd) {
  socket_ = fd;
  // A cut that came while the connection was being made reaches it too.
  if (fd >= 0 && (timed_out_ || stopped_)) ::shutdown(fd, SHUT_RDWR);
}

void RequestWatch::TimeOut() {
  timed_out_ = true;
  Cut();
}

void RequestWatch::Stop() noexcept {
  stopped_ = true;
  Cut();
}

void RequestWatch::Cut() noexcept {
  std::atomic_ref<int>(connect_cancel_).store(1);
  const int fd = socket_.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

Watched RunWatched(const std::shared_ptr<RequestWatch>& watch, const Interrupted& interrupted,
                   std::function<void()> requests) {
  auto end = std::make_shared<RequestsEnd>();
  // The new thread starts with every signal blocked: signals stay with this
  // thread, whose handlers note them, and a connection closed under the library's
  // writes raises no SIGPIPE that would end the run.
  sigset_t all, saved;
  sigfillset(&all);
  g_watch = watch.get();
  pthread_sigmask(SIG_BLOCK, &all, &saved);
  std::thread requester;
  try {
    requester = std::thread([end, requests = std::move(requests)] {
      requests();
      const std::lock_guard<std::mutex> lock(end->Mutex);
      end->Done = true;
      end->Changed.notify_all();
    });
  } catch (const std::system_error&) {
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    g_watch = nullptr;
    return Watched::NoThread;
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);

  std::optional<SubmissionClock::time_point> cut_at;
  std::unique_lock<std::mutex> lock(end->Mutex);
  while (!end->Done) {
    const SubmissionClock::time_point now = SubmissionClock::now();
    if (cut_at) {
      if (now - *cut_at >= kCutGrace) {
        // Some of the library's waits (resolving a host name, looking for
        // printers on the network) heed no socket: the requests end by themselves.
        g_watch = nullptr;
        lock.unlock();
        requester.detach();
        return Watched::LeftRunning;
      }
    } else if (interrupted && interrupted()) {
      watch->Stop();
      cut_at = now;
    } else if (!watch->GoOn()) {
      watch->TimeOut();
      cut_at = now;
    }
    end->Changed.wait_for(lock, kWatchSlice);
  }
  g_watch = nullptr;
  lock.unlock();
  requester.join();
  return Watched::Ended;
}

void StopRequestsInProgress() noexcept {
  if (RequestWatch* watch = g_watch.load()) watch->Stop();
}

}  // namespace quorven
