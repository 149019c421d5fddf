// The print spooler: one whole job is piped into lp, started without a shell.
#include "platform/spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

extern char** environ;

namespace quorven {
namespace {

// The command line is fixed here and carries no text from the data files: -s
// keeps lp from announcing the request id, the title names the job in the queue
// and the format spares the spooler from guessing what the bytes are.
char kLp[] = "lp";
char kQuiet[] = "-s";
char kTitleOption[] = "-t";
char kTitle[] = "QUORVEN purchases";
char kFormatOption[] = "-o";
char kFormat[] = "document-format=text/plain";
char* kLpArguments[] = {kLp, kQuiet, kTitleOption, kTitle, kFormatOption, kFormat, nullptr};

// Closes a descriptor once, on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// SIGPIPE is blocked for the calling thread while lp is fed, so an lp that quits
// early turns the write into EPIPE instead of ending the whole program. A SIGPIPE
// raised meanwhile (a write cut short by lp's going raises one too) is taken off
// the thread before the old mask returns.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    already_pending_ = Pending();
    pthread_sigmask(SIG_BLOCK, &pipe_only_, &saved_);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;
  ~SigpipeBlocked() {
    if (!already_pending_ && Pending()) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipe_only_, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }

 private:
  static bool Pending() {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  }

  sigset_t pipe_only_{};
  sigset_t saved_{};
  bool already_pending_ = false;
};

// Writes all of data, going on after interruptions and short writes.
bool WriteAll(int fd, const std::string& data) {
  size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// Waits for the child; true when it ended by itself with exit status 0.
bool EndedWell(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts lp reading from `input`, its output and errors going to /dev/null, with
// no other descriptor of ours and a plain signal set.
bool StartLp(int input, pid_t& child) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  bool ready = posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO) == 0 &&
               posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Descriptors opened elsewhere in the program without O_CLOEXEC do not reach lp either.
  ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
#endif
  sigset_t none;
  sigemptyset(&none);
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  ready = ready && posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
          posix_spawnattr_setsigdefault(&attributes, &pipe_only) == 0 &&
          posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
  ready = ready && posix_spawnp(&child, kLp, &actions, &attributes, kLpArguments, environ) == 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return ready;
}

}  // namespace

PrintResult SubmitToSpooler(const std::string& job) {
  // lp refuses a request without data; a job with nothing in it is printed by
  // doing nothing, and refusing it would ask for the printer to be checked forever.
  if (job.empty()) return PrintResult::Accepted;

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return PrintResult::TimeOut;
  Descriptor from_us(ends[0]);
  Descriptor to_lp(ends[1]);

  const SigpipeBlocked sigpipe;
  pid_t child = 0;
  if (!StartLp(from_us.Get(), child)) return PrintResult::TimeOut;
  from_us.Close();

  const bool sent = WriteAll(to_lp.Get(), job);
  // lp submits whatever it read once its input ends, so a job cut short must not
  // reach that end: lp is stopped before the pipe is closed.
  if (!sent) ::kill(child, SIGKILL);
  to_lp.Close();
  const bool taken = EndedWell(child);
  return sent && taken ? PrintResult::Accepted : PrintResult::TimeOut;
}

}  // namespace quorven
