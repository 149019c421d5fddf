// The real program under a pseudo-terminal for the whole-process benchmarks:
// its output fed to a libvterm screen byte by byte (so each byte is charged to
// the row it was spent on), and the kernel's view of the child (bytes read and
// written, CPU time, whether it is blocked waiting for a key).
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <vterm.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorven::bench {

using std::chrono::milliseconds;

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One cell as the terminal shows it; colours as numbers (-1 and -2 the
// terminal's default foreground and background).
struct Look {
  uint32_t Char = ' ';
  int Foreground = -1;
  int Background = -2;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
  bool operator==(const Look&) const = default;
  bool SameColours(const Look& other) const {
    return Foreground == other.Foreground && Background == other.Background && Bold == other.Bold &&
           Blink == other.Blink && Reverse == other.Reverse;
  }
};

using Snapshot = std::array<Look, kScreenRows * kScreenColumns>;

// What the kernel counts for a process (/proc/PID/io, /proc/PID/schedstat).
struct ProcessCounters {
  uint64_t BytesRead = 0;     // rchar
  uint64_t BytesWritten = 0;  // wchar
  uint64_t CpuNs = 0;         // time on the CPU
};

class PtyChild {
 public:
  // Starts argv[0] with the arguments in `folder`, on a 25 x 80 pseudo-terminal
  // of type xterm-256color. With exact_output the output of a step is taken as
  // complete once as many bytes have come as the child has written; without it
  // (a child that also writes files, as under valgrind) after a short quiet time.
  PtyChild(const std::vector<std::string>& argv, const std::string& folder, bool exact_output = true);
  ~PtyChild();  // a child still running is killed
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // Bytes to the program's terminal input.
  void Send(std::string_view bytes);
  // Waits until the child has read everything sent, is blocked waiting for
  // the next key and all its output is on the screen; false on time-out or exit.
  bool WaitIdle(milliseconds timeout);
  // Reads output until the condition holds (true) or the time is up.
  bool WaitFor(const std::function<bool()>& condition, milliseconds timeout);
  bool WaitForExit(milliseconds timeout);
  void Kill();

  // Rows and columns from 1; the text is ASCII.
  bool TextAt(int row, int column, std::string_view text) const;
  Snapshot Screen() const;
  // Bytes charged to each row (index 0 to 24) since the last call; index 25
  // holds the bytes that changed no cell (a final cursor move, modes).
  std::array<uint64_t, kScreenRows + 1> TakeRowBytes();
  uint64_t BytesShown() const { return bytes_shown_; }
  // The bytes of output since the last call, kept only when tracing.
  void Trace(bool on) { tracing_ = on; }
  std::string TakeTrace() { return std::exchange(trace_, {}); }

  ProcessCounters Counters() const;
  bool Running() const { return !exit_status_.has_value(); }
  std::optional<int> ExitStatus() const { return exit_status_; }
  // Peak resident memory of the ended child, in KiB.
  long PeakResidentKiB() const { return usage_.ru_maxrss; }
  pid_t Pid() const { return pid_; }

 private:
  size_t Pump(int poll_ms);
  void Feed(const char* bytes, size_t length);
  void Reap(bool block);
  bool BlockedOnKey() const;
  static int OnDamage(VTermRect rect, void* user);
  static void OutputToChild(const char* bytes, size_t length, void* user);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int master_ = -1;
  int slave_ = -1;  // kept open to see how much input the child has not read yet
  pid_t pid_ = -1;
  bool exact_output_;
  std::optional<int> exit_status_;
  rusage usage_{};
  uint64_t bytes_shown_ = 0;
  uint64_t bytes_sent_ = 0;
  uint64_t read_at_start_ = 0;  // rchar once the child was first idle
  bool read_base_known_ = false;
  uint64_t pending_ = 0;  // bytes fed since the last cell they could be charged to
  std::array<uint64_t, kScreenRows + 1> row_bytes_{};
  bool tracing_ = false;
  std::string trace_;
};

}  // namespace quorven::bench
