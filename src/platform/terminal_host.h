// The real host: the console model drawn on the terminal through ncursesw, keys
// read from the terminal's bytes, pauses on the clock and print jobs handed to
// the spooler.
#pragma once

#include <signal.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/host.h"
#include "platform/cell_look.h"
#include "platform/key_decoder.h"
#include "platform/key_wait_notice.h"
#include "platform/spooler.h"

struct screen;  // curses's SCREEN

namespace quorven {

// Thrown out of a wait or a print hand-over when a signal that ends the
// process arrived (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 and every other
// one whose default action ends it, bar those of a crash), or out of a wait
// when the terminal has gone (as SIGHUP): the run ends with exit status
// 128 + Signal once the terminal is restored.
struct TerminalSignal {
  int Signal;
};

// A notice for a terminal too small for the console.
std::string SmallWindowNotice(int lines, int columns);

class TerminalHost : public Host {
 public:
  // Takes the terminal over (the alternate screen, keys unbuffered, no echo);
  // print jobs go where `printing` says. Throws std::runtime_error, before
  // anything is sent to the terminal, when the terminal type is unknown or
  // cannot place the cursor or clear the screen.
  explicit TerminalHost(PrintSettings printing = {});
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // The console drawn from now on; it must outlive the host's use of it.
  void Show(const Console& console) { console_ = &console; }

  // Gives the terminal back. With leave_last_screen, the console is drawn once
  // more on the normal screen with the cursor where it stands, so the shell
  // goes on below the last message. Does nothing the second time.
  void Close(bool leave_last_screen);

  int ReadKey() override;
  bool KeyWaiting() override;
  void Pause(PauseLength length) override;
  void Bell() override;
  PrintResult SubmitPrintJob(const std::string& job) override;

  ColorMode Mode() const { return mode_; }

 private:
  void Draw();
  void DrawNotice();
  void CopyCells();
  void Resized();
  void TakeWindowSize();
  void CatchSignals();
  void RestoreSignals();
  void CatchAgainWhatTheLibraryIgnored();
  void CheckSignal();
  void DrainWakePipe();
  using Clock = std::chrono::steady_clock;

  // The next key from the terminal, waiting for it until the deadline (without
  // one, for as long as it takes); nothing once the deadline has passed. While
  // it waits, a change of window size redraws the console or the small-window
  // notice, and a caught signal or a hang-up throws TerminalSignal. Keys typed
  // while the notice shows are dropped with the bell.
  std::optional<int> TakeKey(std::optional<Clock::time_point> deadline);
  // Waits up to the time for bytes from the terminal, or a signal, and hands
  // the bytes to the decoder.
  void ReadInput(std::chrono::milliseconds wait);

  ::screen* screen_ = nullptr;
  std::vector<std::pair<int, struct sigaction>> saved_actions_;  // the signals caught, as they were before
  stack_t saved_stack_{};                                        // the signal stack before the crash handler's
  bool crash_stack_set_ = false;
  struct sigaction saved_resize_action_ = {};
  int wake_pipe_[2] = {-1, -1};  // written by the signal handlers, so that a wait for input ends at once
  const Console* console_ = nullptr;
  ColorMode mode_ = ColorMode::Monochrome;
  bool utf8_ = true;  // false: glyphs beyond ASCII as line drawing or ASCII stand-ins
  bool open_ = false;
  std::optional<unsigned long> drawn_version_;      // the console version on the terminal
  std::optional<std::pair<int, int>> notice_size_;  // set while the notice is shown
  KeyDecoder decoder_;
  KeyWaitNotice key_wait_notice_ = KeyWaitNotice::FromEnvironment();  // told before each sleep for a key
  std::deque<int> taken_keys_;  // taken from the terminal before ReadKey asked: KeyWaiting's look-ahead
  Spooler spooler_;             // a job it left over is settled once Close has given the terminal back
};

}  // namespace quorven
