// Appending the report to a file, a device or a pipe, within the deadline.
#include "printing/report_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>

#include "printing/print_reasons.h"

namespace quorven {
namespace {

constexpr int kWaitSliceMs = 100;  // how soon a signal or the deadline is seen while the file waits

// SIGPIPE is blocked for the calling thread while a pipe is written, so a
// reader that has gone turns the write into EPIPE instead of ending the whole
// program. A SIGPIPE raised meanwhile is taken off the thread before the old
// mask returns.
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

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::string_view ErrorText(int error) { return std::strerror(error); }

FileIdentity IdentityOf(const struct stat& info) { return {info.st_dev, info.st_ino, info.st_mode & S_IFMT}; }

}  // namespace

AppendOutcome AppendToFile(const std::string& path, const std::string& bytes, const FilePart& earlier,
                           std::chrono::milliseconds deadline, const Interrupted& interrupted) {
  const SubmissionClock::time_point end = SubmissionClock::now() + deadline;
  const auto stop = [&] { return interrupted && interrupted(); };
  FilePart part{earlier.File, std::min(earlier.Taken, bytes.size())};
  const auto refused = [&](std::string_view why) {
    return AppendOutcome{Refusal(PrintReason::FileNotWritten, {path, why}), part};
  };
  if (stop()) return {Refusal(PrintReason::Interruption), part};
  // Not blocking, so that neither a pipe without a reader nor a device that
  // is not ready can hold the program past the deadline.
  Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (file.Get() < 0) {
    const int error = errno;
    // A FIFO that nobody reads now: whoever reads it next was not there for
    // what an earlier try left in it.
    struct stat named {};
    if (error == ENXIO && ::stat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode)) part = {};
    return refused(ErrorText(error));
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return refused(ErrorText(errno));
  const bool regular = S_ISREG(info.st_mode);
  // What an earlier try left counts only in the file it went to.
  if (IdentityOf(info) != part.File) part = {IdentityOf(info), 0};
  size_t written = part.Taken;
  const size_t first = written;

  const SigpipeBlocked sigpipe;
  std::string failure;
  bool reader_gone = false;
  while (written < bytes.size() && failure.empty()) {
    const ssize_t n = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EPIPE) {
      failure = ReasonText(PrintReason::FileReaderGone, {path});
      reader_gone = true;
      break;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      failure = ReasonText(PrintReason::FileNotWritten, {path, ErrorText(errno)});
      break;
    }
    if (stop()) {
      failure = ReasonText(PrintReason::FileInterruption, {path});
      break;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - SubmissionClock::now()).count();
    if (left <= 0) {
      failure = ReasonText(PrintReason::FileNotWrittenInTime, {path, DeadlineText(deadline)});
      break;
    }
    pollfd ready{file.Get(), POLLOUT, 0};
    ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, kWaitSliceMs)));
  }
  part.Taken = written;
  if (failure.empty()) return {PrintResult::Accepted(), part};
  // The bytes a write returned for may still have sat in the pipe when its
  // reader went, and are lost with it: the next reader needs every byte.
  if (reader_gone) part.Taken = 0;
  // What this try added to a regular file is taken back, so trying again
  // leaves one whole copy; only if that fails does the next try go on from here.
  if (regular && written > first) {
    if (::ftruncate(file.Get(), info.st_size) == 0)
      part.Taken = first;
    else
      failure = ReasonText(PrintReason::FilePartLeft, {failure});
  }
  return {PrintResult::Refused(std::move(failure)), part};
}

}  // namespace quorven
