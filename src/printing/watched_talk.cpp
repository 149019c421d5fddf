// The talking thread and its watch: a cut shuts the talk's socket down, which
// ends every wait of the library on it at once.
#include "printing/watched_talk.h"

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

// The watch of the talk in progress, for a signal handler; set and cleared by
// the watching thread, the one that takes the signals, so a handler never
// sees it go away under it.
std::atomic<HandOverWatch*> g_watch{nullptr};
static_assert(std::atomic<HandOverWatch*>::is_always_lock_free, "a signal handler reads it");
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler stops a watch");

// The end of a talk, as the watching thread waits for it.
struct TalkEnd {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Done = false;
};

}  // namespace

int HandOverWatch::MillisecondsLeft() const {
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(end_ - HandOverClock::now()).count());
}

void HandOverWatch::UseSocket(int fd) {
  socket_ = fd;
  // A cut that came while the line was being made reaches the new line too.
  if (fd >= 0 && (timed_out_ || stopped_)) ::shutdown(fd, SHUT_RDWR);
}

void HandOverWatch::TimeOut() {
  timed_out_ = true;
  Cut();
}

void HandOverWatch::Stop() noexcept {
  stopped_ = true;
  Cut();
}

void HandOverWatch::Cut() noexcept {
  std::atomic_ref<int>(connect_cancel_).store(1);
  const int fd = socket_.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

Watched RunWatched(const std::shared_ptr<HandOverWatch>& watch, const Interrupted& interrupted,
                   std::function<void()> talk) {
  auto end = std::make_shared<TalkEnd>();
  // The new thread starts with every signal blocked: signals stay with this
  // thread, whose handlers note them, and a line closed under the library's
  // writes raises no SIGPIPE that would end the run.
  sigset_t all, saved;
  sigfillset(&all);
  g_watch = watch.get();
  pthread_sigmask(SIG_BLOCK, &all, &saved);
  std::thread talker;
  try {
    talker = std::thread([end, talk = std::move(talk)] {
      talk();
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

  std::optional<HandOverClock::time_point> cut_at;
  std::unique_lock<std::mutex> lock(end->Mutex);
  while (!end->Done) {
    const HandOverClock::time_point now = HandOverClock::now();
    if (cut_at) {
      if (now - *cut_at >= kCutGrace) {
        // Some of the library's waits (resolving a host name, looking for
        // printers on the network) heed no socket: the talk ends by itself.
        g_watch = nullptr;
        lock.unlock();
        talker.detach();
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
  talker.join();
  return Watched::Ended;
}

void StopTalkInProgress() noexcept {
  if (HandOverWatch* watch = g_watch.load()) watch->Stop();
}

}  // namespace quorven
