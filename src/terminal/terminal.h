// The terminal: the console model drawn on it through its output, keys read
// from its bytes, pauses on the clock, and the signals that end, stop or
// resize the run.
#pragma once

#include <chrono>
#include <optional>

#include "console/console.h"
#include "console/host.h"
#include "terminal/key_decoder.h"
#include "terminal/key_wait_notice.h"
#include "terminal/signals.h"
#include "terminal/terminal_output.h"

namespace quorven {

// True once the run is to end: a signal that ends it has come, or the terminal
// has gone. Any thread may ask.
bool RunInterrupted();

class Terminal {
 public:
  // Takes the terminal over (the alternate screen, keys unbuffered, no echo).
  // Throws std::runtime_error, before anything is sent to the terminal, when
  // the terminal type is unknown or cannot place the cursor or clear the screen.
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The console drawn from now on; it must outlive the host's use of it.
  void Show(const Console& console) { output_->Show(console); }

  // Gives the terminal back. With leave_last_screen, the console is drawn once
  // more on the normal screen with the cursor where it stands, so the shell
  // goes on below the last message. Does nothing the second time.
  void Close(bool leave_last_screen);

  int ReadKey();
  void Pause(PauseLength length);
  void Bell();
  // After a wait on something else (a print hand-over): catches again the
  // signals a library set to be ignored, and throws TerminalSignal for one
  // that ends the run or for a terminal that has gone meanwhile.
  void AfterForeignWait();

 private:
  using Clock = std::chrono::steady_clock;

  void Draw();
  // Acts on what the signals noted: throws TerminalSignal for one that ends
  // the run; gives the terminal back and stops for Ctrl-Z; after a stop sets
  // the terminal up again at its size now; draws a change of size.
  void ActOnSignals();

  // The next key from the terminal, waiting for it as long as it takes. While
  // it waits, a change of window size redraws the console or the small-window
  // notice, and a caught signal or a hang-up throws TerminalSignal. Keys typed
  // while the notice shows are dropped with the bell.
  int TakeKey();
  // Sleeps until bytes come from the terminal, a signal or the time (without
  // one, for as long as it takes), and hands the bytes to the decoder; throws
  // TerminalSignal when the terminal has gone.
  void ReadInput(std::optional<Clock::time_point> until);
  // The one wait of keys and pauses alike: sleeps until the terminal's bytes
  // (when for_bytes), a signal, its hang-up or the time, and drains the wake
  // descriptor. True when bytes wait to be read; throws TerminalSignal when
  // the terminal has gone with none left.
  bool Wait(bool for_bytes, std::optional<Clock::time_point> until);

  std::optional<SignalWatch> signals_;    // from before the output takes the terminal until it has given it back
  std::optional<TerminalOutput> output_;  // while the terminal is held
  KeyDecoder decoder_;
  KeyWaitNotice key_wait_notice_ = KeyWaitNotice::FromEnvironment();  // told before each sleep for a key
};

}  // namespace quorven
