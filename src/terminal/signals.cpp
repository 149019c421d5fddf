// The signal handlers and what they share with the waits: a few globals that
// only the handlers write, and a pipe that makes a wait's poll return.
#include "terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>

#include "terminal/terminal_output.h"

namespace quorven {
namespace {

// Signals of a crash: the terminal is given back in the handler itself, and the
// signal then raised again as whoever started us had it (by default the end of
// the process, with a core where the system asks for one).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

bool IsCrashSignal(int signal_number) {
  return std::find(std::begin(kCrashSignals), std::end(kCrashSignals), signal_number) != std::end(kCrashSignals);
}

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
// writes it, and a watch made after such a signal ends its run at once. Atomic,
// as the print hand-over's thread reads it too.
std::atomic<int> g_caught_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler writes it");
// Each set by its signal and cleared by the wait that acts on it.
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop_requested = 0;
volatile sig_atomic_t g_resumed = 0;
// Called by the handler of a signal that ends the run, or null: whatever waits
// on something other than the terminal (a print hand-over) stops at once.
std::atomic<EndingSignalHook> g_ending_signal_hook{nullptr};
static_assert(std::atomic<EndingSignalHook>::is_always_lock_free, "the signal handler reads it");
// The write end of the watch's wake pipe, or -1.
volatile sig_atomic_t g_wake_fd = -1;

// What a crash needs to give the terminal back, only read by its handlers: the
// output's bytes, while g_release_set, and the modes the terminal had before
// the output took it, set before the handlers are installed.
ReleaseBytes g_release;
volatile sig_atomic_t g_release_set = 0;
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
  if (const EndingSignalHook hook = g_ending_signal_hook.load()) hook();
  WakeUp();
}

extern "C" void CatchResize(int) {
  g_resized = 1;
  WakeUp();
}

extern "C" void CatchStopRequest(int) {
  g_stop_requested = 1;
  WakeUp();
}

extern "C" void CatchResume(int) {
  g_resumed = 1;
  WakeUp();
}

// Only calls that are safe in a signal handler: the output's write, tcsetattr,
// sigaction, raise.
extern "C" void GiveBackAndCrash(int signal_number) {
  if (g_release_set) {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_release.Send();
  }
  if (g_shell_modes_known) tcsetattr(STDIN_FILENO, TCSANOW, &g_shell_modes);
  // Blocked until the handler returns, then acted on as before we came.
  sigaction(signal_number, &g_before_crash[signal_number], nullptr);
  raise(signal_number);
}

void Install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

// A signal that ends the run is not restarted, so a wait in progress is cut
// short; a crash is handled on the stack of its own. The others are only
// noted, and a write to the terminal in progress goes on.
void InstallFor(int signal_number) {
  switch (signal_number) {
    case SIGWINCH:
      return Install(signal_number, CatchResize, SA_RESTART);
    case SIGTSTP:
      return Install(signal_number, CatchStopRequest, SA_RESTART);
    case SIGCONT:
      return Install(signal_number, CatchResume, SA_RESTART);
  }
  if (IsCrashSignal(signal_number))
    Install(signal_number, GiveBackAndCrash, SA_ONSTACK);
  else
    Install(signal_number, CatchSignal, 0);
}

bool IsIgnored(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

}  // namespace

void SetEndingSignalHook(EndingSignalHook hook) noexcept { g_ending_signal_hook.store(hook); }

int CaughtSignal() { return g_caught_signal.load(); }

void CheckSignal() {
  if (const int caught = CaughtSignal(); caught != 0) throw TerminalSignal{caught};
}

SignalWatch::SignalWatch() {
  g_shell_modes_known = tcgetattr(STDIN_FILENO, &g_shell_modes) == 0;
  if (pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe_[0] = wake_pipe_[1] = -1;
  g_wake_fd = wake_pipe_[1];

  stack_t stack{};
  stack.ss_sp = g_crash_stack;
  stack.ss_size = sizeof g_crash_stack;
  crash_stack_set_ = sigaltstack(&stack, &saved_stack_) == 0;
  for (int signal_number : kCrashSignals) sigaction(signal_number, nullptr, &g_before_crash[signal_number]);

  std::vector<int> caught = EndingSignals();
  caught.insert(caught.end(), std::begin(kCrashSignals), std::end(kCrashSignals));
  caught.insert(caught.end(), {SIGTSTP, SIGCONT, SIGWINCH});
  for (int signal_number : caught) {
    struct sigaction before {};
    sigaction(signal_number, nullptr, &before);
    // Ignored on purpose (by nohup, or a shell without job control for
    // SIGTSTP); a change of window size is ignored by default, and wanted.
    if (before.sa_handler == SIG_IGN && signal_number != SIGWINCH) continue;
    InstallFor(signal_number);
    saved_actions_.emplace_back(signal_number, before);
  }
}

SignalWatch::~SignalWatch() {
  for (const auto& [signal_number, before] : saved_actions_) sigaction(signal_number, &before, nullptr);
  if (crash_stack_set_) sigaltstack(&saved_stack_, nullptr);
  g_wake_fd = -1;
  g_release_set = 0;
  for (int fd : wake_pipe_)
    if (fd >= 0) close(fd);
}

void SignalWatch::SetRelease(const ReleaseBytes& release) {
  g_release_set = 0;  // a crash meanwhile sends none rather than half of them
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_release = release;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_release_set = 1;
}

void SignalWatch::Drain() {
  char drained[64];
  while (wake_pipe_[0] >= 0 && read(wake_pipe_[0], drained, sizeof drained) > 0) {
  }
}

namespace {

bool Take(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

}  // namespace

bool SignalWatch::TakeResize() { return Take(g_resized); }
bool SignalWatch::TakeStopRequest() { return Take(g_stop_requested); }
bool SignalWatch::TakeResume() { return Take(g_resumed); }

void SignalWatch::Stop() {
  struct sigaction ours {};
  sigaction(SIGTSTP, nullptr, &ours);
  signal(SIGTSTP, SIG_DFL);
  // Stops here; the kernel drops it instead in a process group no shell
  // waits for, which could never be continued.
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

void SignalWatch::CatchAgainWhatWasIgnored() {
  // The library's work runs on a thread of its own with every signal blocked,
  // where a broken connection raises none here.
  for (const auto& [signal_number, before] : saved_actions_)
    if (IsIgnored(signal_number)) InstallFor(signal_number);
}

}  // namespace quorven
