// The terminal host on ncursesw. The terminal is brought up to date only when
// the program waits, from the console model, so curses sends just what changed.
// Curses only draws: the keys are read from the terminal's bytes here.
#include "platform/terminal_host.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/glyph_fallback.h"
#include "platform/spooler.h"
#include "platform/terminal_codes.h"
#include "platform/terminal_type.h"

namespace quorven {
namespace {

constexpr auto kKeyPoll = std::chrono::milliseconds(50);   // the longest wait for input in one go
constexpr auto kEscDelay = std::chrono::milliseconds(25);  // a lone Esc acts at once
// How soon a signal or the terminal's going is seen in a pause.
constexpr auto kPauseSlice = std::chrono::milliseconds(10);

// Signals of a crash: the terminal is given back in the handler itself, and the
// signal then raised again as whoever started us had it (by default the end of
// the process, with a core where the system asks for one).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// The other signals whose default action ends the process: the wait that sees
// one ends the run once the terminal is given back, with exit status 128 + its number.
std::vector<int> EndingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE,
                              SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO};
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) signals.push_back(real_time);
  return signals;
}

// The first signal that ends the run, until the process ends: only the handler
// writes it, and a host made after such a signal ends its run at once. Atomic,
// as the print hand-over's thread reads it too.
std::atomic<int> g_caught_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler writes it");
// Set by a change of window size, cleared when the new size has been taken.
volatile sig_atomic_t g_resized = 0;
// The write end of the open host's wake pipe, or -1.
volatile sig_atomic_t g_wake_fd = -1;

// What a crash needs to give the terminal back, set before its handlers are
// installed and only read by them: the codes to send and the modes the
// terminal had before curses took it.
char g_release_codes[512];
size_t g_release_length = 0;
termios g_shell_modes{};
bool g_shell_modes_known = false;
struct sigaction g_before_crash[NSIG];
// A stack of its own for the crash handler, so that a stack overflow is handled too.
alignas(16) char g_crash_stack[64 * 1024];

void WakeUp() {
  const int fd = g_wake_fd;
  if (fd < 0) return;
  const int saved_errno = errno;
  const char byte = 0;
  [[maybe_unused]] ssize_t written = write(fd, &byte, 1);  // a full pipe is awake already
  errno = saved_errno;
}

extern "C" void CatchSignal(int signal_number) {
  if (g_caught_signal.load() == 0) g_caught_signal.store(signal_number);
  // A print hand-over in progress ends now, not at its next look for a signal.
  InterruptHandOver();
  WakeUp();
}

extern "C" void CatchResize(int) {
  g_resized = 1;
  WakeUp();
}

// Only calls that are safe in a signal handler: write, tcsetattr, sigaction, raise.
extern "C" void GiveBackAndCrash(int signal_number) {
  for (size_t sent = 0; sent < g_release_length;) {
    const ssize_t count = write(STDOUT_FILENO, g_release_codes + sent, g_release_length - sent);
    if (count > 0)
      sent += static_cast<size_t>(count);
    else if (count < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  if (g_shell_modes_known) tcsetattr(STDIN_FILENO, TCSANOW, &g_shell_modes);
  // Blocked until the handler returns, then acted on as before we came.
  sigaction(signal_number, &g_before_crash[signal_number], nullptr);
  raise(signal_number);
}

// Installs the handler for the signal unless whoever started us ignores it; the
// action it replaces is kept to be put back.
void Catch(int signal_number, void (*handler)(int), int flags, std::vector<std::pair<int, struct sigaction>>& saved) {
  struct sigaction before {};
  sigaction(signal_number, nullptr, &before);
  if (before.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
  saved.emplace_back(signal_number, before);
}

// True when the terminal has hung up; its input is not read.
bool TerminalGone() {
  pollfd input{STDIN_FILENO, 0, 0};
  return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool IsIgnored(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

ColorMode ChooseColorMode() {
  if (!has_colors() || start_color() == ERR) return ColorMode::Monochrome;
  if (COLORS >= 16 && COLOR_PAIRS >= PairCount(ColorMode::Colors16)) return ColorMode::Colors16;
  if (COLORS >= 8 && COLOR_PAIRS >= PairCount(ColorMode::Colors8)) return ColorMode::Colors8;
  return ColorMode::Monochrome;
}

void InitPairs(ColorMode mode) {
  if (mode == ColorMode::Monochrome) return;
  // Pair 0 is black on black, so that blank terminal space beside the console is black too.
  assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  const int colors = mode == ColorMode::Colors16 ? 16 : 8;
  for (int background = 0; background < 8; ++background) {
    for (int color = 0; color < colors; ++color) {
      int pair = PairOf(color, background, mode);
      if (pair != 0) init_extended_pair(pair, TerminalColor(color), TerminalColor(background));
    }
  }
}

// How long a message pause lasts: 100 : 500 : 1000 as 0.3 s : 1.5 s : 3 s, so
// that even the shortest message can be read.
std::chrono::milliseconds PauseDuration(PauseLength length) {
  return std::chrono::milliseconds(static_cast<int>(length) * 3);
}

}  // namespace

std::string SmallWindowNotice(int lines, int columns) {
  return "QUORVEN needs a window of " + std::to_string(kColumns) + " x " + std::to_string(kRows) + "; this one is " +
         std::to_string(columns) + " x " + std::to_string(lines) + ".";
}

TerminalHost::TerminalHost(PrintSettings printing)
    : spooler_(std::move(printing), [] { return g_caught_signal != 0; }) {
  std::setlocale(LC_ALL, "");
  utf8_ = LocaleIsUtf8();
  // The window's own size, whatever LINES and COLUMNS say: they would pin it.
  use_env(FALSE);
  use_tioctl(TRUE);
  CheckTerminalType();
  // Curses suspends and repaints on Ctrl-Z only if it finds SIGTSTP at its default.
  if (!IsIgnored(SIGTSTP)) signal(SIGTSTP, SIG_DFL);
  g_shell_modes_known = tcgetattr(STDIN_FILENO, &g_shell_modes) == 0;
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) throw std::runtime_error(UnusableTypeMessage());
  set_term(screen_);
  open_ = true;
  if (pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe_[0] = wake_pipe_[1] = -1;
  g_wake_fd = wake_pipe_[1];
  CatchSignals();
  // A change of window size is taken here, not by curses, which would make a
  // key of it that it never reads.
  struct sigaction resize {};
  resize.sa_handler = CatchResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &resize, &saved_resize_action_);
  mode_ = ChooseColorMode();
  InitPairs(mode_);
  cbreak();  // Ctrl-C and Ctrl-Z stay signals
  noecho();
  nonl();
  // The terminal in keypad mode sends the key strings its description lists.
  keypad(stdscr, TRUE);
  typeahead(-1);  // curses reads no input, so an update never stops for it
  decoder_ = KeyDecoder(TerminalKeyStrings(), utf8_, kEscDelay);
  scrollok(stdscr, FALSE);
  curs_set(1);
  bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(0));
  erase();
}

TerminalHost::~TerminalHost() { Close(false); }

void TerminalHost::Close(bool leave_last_screen) {
  if (!open_) return;
  open_ = false;
  const int lines = LINES;
  const int columns = COLS;
  if (!isendwin()) endwin();
  if (leave_last_screen && console_ != nullptr) {
    // In the terminal's own codes, while curses still holds its description.
    std::string text = LastScreenText(*console_, mode_, lines, columns, utf8_, CurrentTerminalCodes());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  delscreen(screen_);
  screen_ = nullptr;
  sigaction(SIGWINCH, &saved_resize_action_, nullptr);
  RestoreSignals();
  g_wake_fd = -1;
  for (int& fd : wake_pipe_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void TerminalHost::CatchSignals() {
  // Own handlers, after curses has set up its own: they only note the signal,
  // and the wait ends the run. No restart: a wait in progress is cut short.
  for (int signal_number : EndingSignals()) Catch(signal_number, CatchSignal, 0, saved_actions_);

  const std::string release = ReleaseCodes();
  g_release_length = std::min(release.size(), sizeof g_release_codes);
  std::copy_n(release.data(), g_release_length, g_release_codes);
  stack_t stack{};
  stack.ss_sp = g_crash_stack;
  stack.ss_size = sizeof g_crash_stack;
  crash_stack_set_ = sigaltstack(&stack, &saved_stack_) == 0;
  for (int signal_number : kCrashSignals) {
    sigaction(signal_number, nullptr, &g_before_crash[signal_number]);
    Catch(signal_number, GiveBackAndCrash, SA_ONSTACK, saved_actions_);
  }
}

void TerminalHost::RestoreSignals() {
  for (const auto& [signal_number, before] : saved_actions_) sigaction(signal_number, &before, nullptr);
  saved_actions_.clear();
  if (crash_stack_set_) sigaltstack(&saved_stack_, nullptr);
  crash_stack_set_ = false;
}

void TerminalHost::CheckSignal() {
  if (g_caught_signal != 0) throw TerminalSignal{g_caught_signal};
}

void TerminalHost::CopyCells() {
  cchar_t row[kColumns];
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      CellLook look = LookOf(console_->At(r, c), mode_);
      wchar_t glyph[2] = {static_cast<wchar_t>(look.Glyph), L'\0'};
      attr_t attrs = A_NORMAL;
      if (!utf8_) {
        // The locale cannot encode the glyph: the terminal's line drawing has it
        // in its alternate set (curses falls back to ASCII where the terminal
        // has none), or else its ASCII stand-in.
        if (look.Narrow.Acs != 0) {
          chtype acs = NCURSES_ACS(look.Narrow.Acs);
          glyph[0] = static_cast<wchar_t>(acs & A_CHARTEXT);
          attrs |= static_cast<attr_t>(acs & A_ATTRIBUTES);
        } else {
          glyph[0] = static_cast<wchar_t>(look.Narrow.Ascii);
        }
      }
      if (look.Bold) attrs |= A_BOLD;
      if (look.Blink) attrs |= A_BLINK;
      if (look.Reverse) attrs |= A_REVERSE;
      int pair = look.Pair;
      setcchar(&row[c - 1], glyph, attrs, static_cast<short>(pair), &pair);
    }
    mvadd_wchnstr(r - 1, 0, row, kColumns);
  }
}

void TerminalHost::DrawNotice() {
  const std::pair<int, int> size{LINES, COLS};
  if (notice_size_ != size) {
    erase();
    // Word by word, within the window, never into its last column.
    const int width = std::max(1, COLS - 1);
    std::string text = SmallWindowNotice(LINES, COLS);
    std::string line;
    int y = 0;
    auto flush = [&] {
      if (y < LINES) mvaddnstr(y, 0, line.c_str(), width);
      ++y;
      line.clear();
    };
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(start, end - start);
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) flush();
      line += (line.empty() ? "" : " ") + word;
      start = end + 1;
    }
    if (!line.empty()) flush();
    notice_size_ = size;
    curs_set(0);
  }
  refresh();
}

void TerminalHost::Draw() {
  if (!open_ || console_ == nullptr) return;
  if (LINES < kRows || COLS < kColumns) {
    DrawNotice();
    return;
  }
  if (notice_size_) {
    notice_size_.reset();
    erase();
    drawn_version_.reset();
    curs_set(1);
  }
  if (drawn_version_ != console_->Version()) {
    CopyCells();
    drawn_version_ = console_->Version();
  }
  move(console_->CursorRow() - 1, console_->CursorColumn() - 1);
  refresh();
}

void TerminalHost::Resized() {
  // Everything is sent afresh: after a resize the terminal's own picture of the
  // screen cannot be trusted.
  clearok(curscr, TRUE);
  notice_size_.reset();
  if (LINES >= kRows && COLS >= kColumns) {
    erase();
    drawn_version_.reset();
    curs_set(1);
  }
  Draw();
}

void TerminalHost::TakeWindowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 && ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_row == 0 || size.ws_col == 0) return;
  resizeterm(size.ws_row, size.ws_col);
  Resized();
}

void TerminalHost::DrainWakePipe() {
  char drained[64];
  while (read(wake_pipe_[0], drained, sizeof drained) > 0) {
  }
}

void TerminalHost::ReadInput(std::chrono::milliseconds wait) {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
  const int ready = poll(watched, wake_pipe_[0] >= 0 ? 2 : 1, static_cast<int>(wait.count()));
  if (ready <= 0) return;  // the time is up, or a signal came
  if (watched[1].revents & POLLIN) DrainWakePipe();
  if (watched[0].revents & POLLIN) {
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<size_t>(count)), Clock::now());
      key_wait_notice_.CountRead(static_cast<size_t>(count));
      return;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    throw TerminalSignal{SIGHUP};  // the end of the input, or an error: the terminal has gone
  }
  if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw TerminalSignal{SIGHUP};
}

std::optional<int> TerminalHost::TakeKey(std::optional<Clock::time_point> deadline) {
  for (bool looked = false;; looked = true) {
    CheckSignal();
    if (g_resized != 0) {
      g_resized = 0;
      TakeWindowSize();
    }
    const auto now = Clock::now();
    if (std::optional<int> key = decoder_.Next(now)) {
      if (!notice_size_) return key;
      // The console cannot be seen, so nothing typed is acted on blind.
      Bell();
      continue;
    }
    // The input is looked at once at least, so that a key already typed counts.
    if (deadline && looked && now >= *deadline) return std::nullopt;
    std::optional<Clock::time_point> until = decoder_.Deadline();
    if (deadline && (!until || *deadline < *until)) until = deadline;
    auto wait = std::chrono::milliseconds(kKeyPoll);
    if (until)
      wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*until - now), std::chrono::milliseconds::zero(),
                        wait);
    if (!deadline && !until) key_wait_notice_.Tell(LINES, COLS);  // drawn, and nothing held: it sleeps for a key
    ReadInput(wait);
  }
}

int TerminalHost::ReadKey() {
  Draw();
  if (taken_keys_.empty()) return *TakeKey(std::nullopt);
  const int key = taken_keys_.front();
  taken_keys_.pop_front();
  return key;
}

bool TerminalHost::KeyWaiting() {
  if (taken_keys_.empty()) {
    const std::optional<int> key = TakeKey(Clock::now());
    if (key) taken_keys_.push_back(*key);
  }
  return !taken_keys_.empty();
}

void TerminalHost::Pause(PauseLength length) {
  Draw();
  const auto deadline = Clock::now() + PauseDuration(length);
  // No key is read meanwhile: keys typed stay queued in the terminal, and a
  // resize is drawn by the key wait that follows. The pause sleeps in slices,
  // and a signal or the terminal's going ends it after the slice at most.
  for (;;) {
    CheckSignal();
    if (TerminalGone()) throw TerminalSignal{SIGHUP};
    const auto now = Clock::now();
    if (now >= deadline) break;
    std::this_thread::sleep_for(std::min<Clock::duration>(deadline - now, kPauseSlice));
  }
  CheckSignal();
}

void TerminalHost::Bell() {
  if (open_) beep();
}

PrintResult TerminalHost::SubmitPrintJob(const std::string& job) {
  CheckSignal();
  PrintResult result = spooler_.Submit(job);
  CatchAgainWhatTheLibraryIgnored();
  CheckSignal();
  return result;
}

void TerminalHost::CatchAgainWhatTheLibraryIgnored() {
  // The print library ignores SIGPIPE for the whole process the first time it
  // is used; its work runs on a thread of its own with every signal blocked,
  // where a broken connection raises none here.
  for (const auto& [signal_number, before] : saved_actions_) {
    if (!IsIgnored(signal_number)) continue;
    const bool crash =
        std::find(std::begin(kCrashSignals), std::end(kCrashSignals), signal_number) != std::end(kCrashSignals);
    struct sigaction action {};
    action.sa_handler = crash ? GiveBackAndCrash : CatchSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = crash ? SA_ONSTACK : 0;
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace quorven
