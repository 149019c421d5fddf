// The process's signals while the terminal is taken over: the ones that end the
// run are noted for the next wait to act on, so are a change of window size, a
// stop asked for (Ctrl-Z) and a resume, each waking a wait at once; a crash
// gives the terminal back before the process ends as it would have.
#pragma once

#include <signal.h>
#include <termios.h>

#include <optional>
#include <utility>
#include <vector>

namespace quorven {

class ReleaseBytes;  // terminal_output.h

// Thrown out of a wait or a print hand-over when a signal that ends the
// process arrived (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 and every other
// one whose default action ends it, bar those of a crash), or out of a wait
// when the terminal has gone (as SIGHUP): the run ends with exit status
// 128 + Signal once the terminal is restored.
struct TerminalSignal {
  int Signal;
};

// The first signal caught that ends the run, or 0; any thread may ask. Once
// one has come, it stays until the process ends.
int CaughtSignal();

// Called from the handler of each signal that ends the run, so that a wait
// outside the terminal's (a print hand-over) ends at once; it must be safe in
// a signal handler. Null: none.
using EndingSignalHook = void (*)() noexcept;
void SetEndingSignalHook(EndingSignalHook hook) noexcept;

// Throws TerminalSignal when a signal that ends the run has been caught.
void CheckSignal();

// The handlers, from construction to destruction: every signal that whoever
// started the process ignores is left ignored, and every action is put back as
// it was. One at a time.
class SignalWatch {
 public:
  // Installs the handlers and notes the terminal's modes, which a crash puts back.
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The bytes a crash sends to give the terminal back, kept for the handler.
  void SetRelease(const ReleaseBytes& release);

  // Readable from the moment one of the signals above comes until Drain, so
  // that a wait that polls it ends at once; -1 when the pipe could not be made.
  int WakeDescriptor() const { return wake_pipe_[0]; }
  void Drain();

  // True once after each change of window size.
  bool TakeResize();
  // True once after each stop asked for (SIGTSTP, as Ctrl-Z sends it); the
  // terminal is to be given back, then Stop called.
  bool TakeStopRequest();
  // Stops the process as SIGTSTP would have; returns once it is continued.
  void Stop();
  // True once after each SIGCONT: the process has been stopped, by Stop or
  // otherwise, and the terminal may have been changed meanwhile.
  bool TakeResume();

  // Catches again what another library set to be ignored meanwhile (the print
  // library ignores SIGPIPE for the whole process the first time it is used).
  void CatchAgainWhatWasIgnored();

 private:
  std::vector<std::pair<int, struct sigaction>> saved_actions_;  // the signals caught, as they were before
  stack_t saved_stack_{};                                        // the signal stack before the crash handler's
  bool crash_stack_set_ = false;
  int wake_pipe_[2] = {-1, -1};
};

}  // namespace quorven
