// The pseudo-terminal child: forkpty, a libvterm screen whose damage reports say
// which row each byte of output was spent on, and /proc for the child's state.
#include "pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quorven::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Runs a program on a pseudo-terminal and works out when it has finished with its input. Send
// writes keys to the master side; Pump reads output from it, and Feed passes that to libvterm,
// whose damage callback charges the bytes to rows. Nothing happens in the background: output moves
// only while one of the waits is pumping. Reap alone records the exit status, and Running depends
// on it.
constexpr milliseconds kQuietTime{20};  // output complete, when it cannot be counted

// Palette colours keep their index and RGB colours start at 256, so the two cannot collide: red 1,
// green 0, blue 0 gives 256 + 65536 = 65792.
int ColourNumber(const VTermColor& colour, int default_number) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return default_number;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return 256 + (colour.rgb.red << 16) + (colour.rgb.green << 8) + colour.rgb.blue;
}

// A file that cannot be opened gives an empty string, which the callers see once a process is
// gone.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

PtyChild::PtyChild(const std::vector<std::string>& argv, const std::string& folder, bool exact_output)
    : exact_output_(exact_output) {
  vt_ = vterm_new(kScreenRows, kScreenColumns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &PtyChild::OutputToChild, this);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.damage = &PtyChild::OnDamage;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  // Damage must be reported cell by cell: merged reports would arrive late and charge bytes to the
  // wrong row.
  vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_CELL);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = kScreenRows;
  size.ws_col = kScreenColumns;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // _exit leaves without running the exit handlers or flushing the stdio buffers copied from the
    // parent.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    // LC_ALL and LC_CTYPE would override the LANG set below, and LINES and COLUMNS could override
    // the window size in curses.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LINES", "COLUMNS", "ESCDELAY"}) unsetenv(name);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, and a relative argv[0] is resolved after the change of folder.
    execv(args[0], args.data());
    _exit(127);
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // With this side held open, the child's exit does not hang up the master, so the end is noticed
  // through wait4 and not through a read error.
  slave_ = open(ptsname(master_), O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

PtyChild::~PtyChild() {
  Kill();
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

void PtyChild::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  Reap(true);
}

// The first cell damaged takes all pending bytes; further cells changed by the same byte add 0. A
// 5-byte colour sequence followed by "A" charges 6 bytes to the row of the "A".
int PtyChild::OnDamage(VTermRect rect, void* user) {
  auto* child = static_cast<PtyChild*>(user);
  int row = rect.start_row < 0 ? 0 : rect.start_row >= kScreenRows ? kScreenRows - 1 : rect.start_row;
  child->row_bytes_[static_cast<size_t>(row)] += child->pending_;
  child->pending_ = 0;
  return 1;
}

// Serves both Send and libvterm's own replies to the child. Short writes are continued from where
// they stopped.
void PtyChild::OutputToChild(const char* bytes, size_t length, void* user) {
  auto* child = static_cast<PtyChild*>(user);
  while (length > 0) {
    ssize_t written = write(child->master_, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

void PtyChild::Feed(const char* bytes, size_t length) {
  // One byte at a time, so that a damage report charges exactly the bytes that led to it.
  for (size_t i = 0; i < length; ++i) {
    // Counted before the call below, because OnDamage runs inside it and must find this byte in
    // pending_.
    ++pending_;
    vterm_input_write(vt_, bytes + i, 1);
  }
  bytes_shown_ += length;
  if (tracing_) trace_.append(bytes, length);
}

// A result of 0 means no output was taken this time, not that the child has ended; each such case
// also checks for an exit.
size_t PtyChild::Pump(int poll_ms) {
  pollfd output{master_, POLLIN, 0};
  if (poll(&output, 1, poll_ms) <= 0 || (output.revents & POLLIN) == 0) {
    Reap(false);
    return 0;
  }
  char buffer[65536];
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got <= 0) {
    Reap(false);
    return 0;
  }
  Feed(buffer, static_cast<size_t>(got));
  return static_cast<size_t>(got);
}

void PtyChild::Reap(bool block) {
  if (!Running()) return;
  int status = 0;
  pid_t done = wait4(pid_, &status, block ? 0 : WNOHANG, &usage_);
  if (done != pid_) return;
  // A child ended by a signal gets 128 plus its number, so SIGKILL (9) gives 137.
  exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void PtyChild::Send(std::string_view bytes) {
  // The base is taken before the first bytes go out, so what the child read while starting is not
  // mistaken for keys.
  if (!read_base_known_) {
    read_at_start_ = Counters().BytesRead;
    read_base_known_ = true;
  }
  bytes_sent_ += bytes.size();
  OutputToChild(bytes.data(), bytes.size(), this);
}

ProcessCounters PtyChild::Counters() const {
  ProcessCounters counters;
  std::istringstream io(ReadWhole("/proc/" + std::to_string(pid_) + "/io"));
  std::string name;
  uint64_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") counters.BytesRead = value;
    if (name == "wchar:") counters.BytesWritten = value;
  }
  std::istringstream sched(ReadWhole("/proc/" + std::to_string(pid_) + "/schedstat"));
  sched >> counters.CpuNs;
  return counters;
}

// Asleep in poll or select, the calls a key wait blocks in.
bool PtyChild::BlockedOnKey() const {
  std::string stat = ReadWhole("/proc/" + std::to_string(pid_) + "/stat");
  // The command name in parentheses may itself hold spaces or a ")", so the last one is sought;
  // the state letter stands two places after it.
  size_t close_paren = stat.rfind(')');
  if (close_paren == std::string::npos || close_paren + 2 >= stat.size() || stat[close_paren + 2] != 'S') return false;
  std::string syscall = ReadWhole("/proc/" + std::to_string(pid_) + "/syscall");
  int number = std::atoi(syscall.c_str());
  // The kernel writes a word instead of a call number while the process is running, and atoi would
  // turn that into 0.
  if (syscall.empty() || !(syscall[0] >= '0' && syscall[0] <= '9')) return false;
  return number == 7 || number == 271 || number == 23 || number == 270;  // poll, ppoll, select, pselect6
}

bool PtyChild::WaitIdle(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  auto quiet_since = Clock::now();
  while (Clock::now() < deadline) {
    if (Pump(0) > 0) quiet_since = Clock::now();
    if (!Running()) return false;
    ProcessCounters counters = Counters();
    int unread = 0;
    ioctl(slave_, FIONREAD, &unread);
    // With a base of 5000 and 2 bytes sent, the count must reach 5002. Reads of files raise it
    // too, so the terminal's input queue must also be empty.
    bool all_read = unread == 0 && (!read_base_known_ || counters.BytesRead >= read_at_start_ + bytes_sent_);
    if (!all_read || !BlockedOnKey()) {
      if (Pump(1) > 0) quiet_since = Clock::now();
      continue;
    }
    if (exact_output_) {
      // Fewer bytes on the screen than written: the rest is on its way, unless
      // the child wrote elsewhere too (a sanitizer's own writes), which a quiet
      // time settles.
      if (bytes_shown_ < counters.BytesWritten) {
        if (Pump(1) > 0) quiet_since = Clock::now();
        if (Clock::now() - quiet_since < kQuietTime) continue;
      }
      while (Pump(0) > 0) {
      }
    } else {
      auto quiet_until = Clock::now() + kQuietTime;
      while (Clock::now() < quiet_until) {
        // Each new piece of output starts the quiet time again.
        if (Pump(1) > 0) quiet_until = Clock::now() + kQuietTime;
      }
    }
    // The child may have woken during the draining above, so its state is checked again before it
    // is called idle.
    if (BlockedOnKey()) return true;
  }
  if (std::getenv("QUORVEN_BENCH_TRACE") != nullptr) {
    ProcessCounters counters = Counters();
    int unread = 0;
    ioctl(slave_, FIONREAD, &unread);
    std::fprintf(stderr, "not idle: read %llu of %llu + %llu sent, unread %d, written %llu, shown %llu, %s\n",
                 static_cast<unsigned long long>(counters.BytesRead), static_cast<unsigned long long>(read_at_start_),
                 static_cast<unsigned long long>(bytes_sent_), unread,
                 static_cast<unsigned long long>(counters.BytesWritten), static_cast<unsigned long long>(bytes_shown_),
                 BlockedOnKey() ? "waiting for a key" : "busy");
  }
  return false;
}

bool PtyChild::WaitFor(const std::function<bool()>& condition, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    // The condition is tested once more, since the last Pump may have brought the awaited output.
    if (!Running() || Clock::now() >= deadline) return condition();
    Pump(1);
  }
}

bool PtyChild::WaitForExit(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Running() && Clock::now() < deadline) Pump(1);
  if (Running()) return false;
  // The child can be reaped with output still in the terminal's buffer; this brings it to the
  // screen.
  while (Pump(0) > 0) {
  }
  return true;
}

bool PtyChild::TextAt(int row, int column, std::string_view text) const {
  for (size_t i = 0; i < text.size(); ++i) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1 + static_cast<int>(i)}, &cell);
    // A cell never written holds 0 and counts as a space.
    uint32_t shown = cell.chars[0] == 0 ? ' ' : cell.chars[0];
    if (shown != static_cast<unsigned char>(text[i])) return false;
  }
  return true;
}

Snapshot PtyChild::Screen() const {
  Snapshot snapshot;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
      // Cells lie row by row: row 2, column 5, both from 0, is index 165.
      Look& look = snapshot[static_cast<size_t>(r * kScreenColumns + c)];
      look.Char = cell.chars[0] == 0 ? ' ' : cell.chars[0];
      look.Foreground = ColourNumber(cell.fg, -1);
      look.Background = ColourNumber(cell.bg, -2);
      look.Bold = cell.attrs.bold != 0;
      look.Blink = cell.attrs.blink != 0;
      look.Reverse = cell.attrs.reverse != 0;
    }
  }
  return snapshot;
}

std::array<uint64_t, kScreenRows + 1> PtyChild::TakeRowBytes() {
  // Bytes still pending changed no cell, so they go to the extra last entry; the entries then add
  // up to all bytes fed since the previous call.
  row_bytes_[kScreenRows] += pending_;
  pending_ = 0;
  std::array<uint64_t, kScreenRows + 1> taken = row_bytes_;
  row_bytes_.fill(0);
  return taken;
}

}  // namespace quorven::bench
