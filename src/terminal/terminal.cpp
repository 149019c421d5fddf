// The terminal's keys, pauses and signals. The terminal is brought up to date
// only when the program waits, and only through its output; the keys are
// read from its bytes here.
#include "terminal/terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>

#include "console/glyph_fallback.h"
#include "terminal/terminal_type.h"
#include "terminal/terminal_wait.h"

namespace quorven {
namespace {

using Clock = std::chrono::steady_clock;

// True when the terminal has hung up; its input is not read.
bool TerminalGone() { return WaitOnTerminal({STDIN_FILENO, false, -1, Clock::now()}).Gone; }

// How long a message pause lasts: 100 : 500 : 1000 as 0.3 s : 1.5 s : 3 s, so
// that even the shortest message can be read.
std::chrono::milliseconds PauseDuration(PauseLength length) {
  return std::chrono::milliseconds(static_cast<int>(length) * 3);
}

}  // namespace

bool RunInterrupted() { return CaughtSignal() != 0 || TerminalGone(); }

Terminal::Terminal() {
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = LocaleIsUtf8();
  CheckTerminalType();
  // Before the output takes the terminal, so that a crash from then on gives
  // back the shell's modes, read here as they were.
  signals_.emplace();
  output_.emplace(utf8);
  signals_->SetRelease(output_->Release());
  // A lone Esc waits as curses programs wait for it, so that ESCDELAY set for
  // a slow link counts here too.
  decoder_ = KeyDecoder(TerminalKeyStrings(), utf8, EscDelayOf(std::getenv("ESCDELAY")));
}

Terminal::~Terminal() { Close(false); }

void Terminal::Close(bool leave_last_screen) {
  if (!output_) return;
  output_->Close(leave_last_screen);
  output_.reset();
  signals_.reset();
}

void Terminal::ActOnSignals() {
  CheckSignal();
  const bool stop = signals_->TakeStopRequest();
  if (stop) {
    // Given back as at the end, so that the shell is usable meanwhile.
    output_->Suspend();
    signals_->Stop();
  }
  const bool resumed = signals_->TakeResume();
  if (stop || resumed) {
    // No change of size reaches a stopped program: the size is asked afresh.
    signals_->TakeResize();
    output_->Resume();
  }
  if (signals_->TakeResize()) output_->Resized();
}

bool Terminal::Wait(bool for_bytes, std::optional<Clock::time_point> until) {
  const WaitEnd end = WaitOnTerminal({STDIN_FILENO, for_bytes, signals_->WakeDescriptor(), until});
  if (end.Woken) signals_->Drain();
  // Bytes still to read come first: their end is read as the terminal's going.
  if (end.Gone && !end.Bytes) throw TerminalSignal{SIGHUP};
  return end.Bytes;
}

void Terminal::ReadInput(std::optional<Clock::time_point> until) {
  if (!Wait(true, until)) return;  // the time is up, or a signal came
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

int Terminal::TakeKey() {
  for (;;) {
    ActOnSignals();
    if (std::optional<int> key = decoder_.Next(Clock::now())) {
      if (!output_->NoticeShown()) return *key;
      // The console cannot be seen, so nothing typed is acted on blind.
      Bell();
      continue;
    }
    // Only a key begun and not complete (a lone Esc) has a time limit.
    const std::optional<Clock::time_point> until = decoder_.Deadline();
    if (!until)
      key_wait_notice_.Tell(output_->Lines(), output_->Columns());  // drawn, and nothing held: it sleeps for a key
    ReadInput(until);
  }
}

void Terminal::Draw() {
  if (output_) output_->Draw();
}

int Terminal::ReadKey() {
  Draw();
  return TakeKey();
}

void Terminal::Pause(PauseLength length) {
  Draw();
  const auto deadline = Clock::now() + PauseDuration(length);
  // No key is read meanwhile: keys typed stay queued in the terminal. The
  // pause sleeps to its end unless a signal (Ctrl-Z, a change of size, one
  // that ends the run) or the terminal's going wakes it.
  for (;;) {
    ActOnSignals();
    if (Clock::now() >= deadline) return;
    Wait(false, deadline);
  }
}

void Terminal::Bell() {
  if (output_) output_->Bell();
}

void Terminal::AfterForeignWait() {
  signals_->CatchAgainWhatWasIgnored();
  CheckSignal();
  if (TerminalGone()) throw TerminalSignal{SIGHUP};
}

}  // namespace quorven
