// The terminal on ncursesw. The terminal is brought up to date only when
// the program waits. Curses only draws: the keys are read from the terminal's
// bytes here.
#include "terminal/terminal.h"

#include <curses.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <stdexcept>

#include "console/glyph_fallback.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_type.h"
#include "terminal/terminal_wait.h"

namespace quorven {
namespace {

constexpr auto kEscDelay = std::chrono::milliseconds(25);  // a lone Esc acts at once

using Clock = std::chrono::steady_clock;

// Ctrl-S and Ctrl-Q come through as keys instead of stopping and starting the
// output: a DOS program never had flow control, and output stopped by habit
// would hold the program in its next write, out of reach of signals. On the
// terminal curses was given, whose modes it keeps as the program's own, to set
// again when it comes back from endwin; endwin gives the shell's back.
void FlowControlOff() {
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  tcsetattr(STDOUT_FILENO, TCSADRAIN, &modes);
  def_prog_mode();
}

// True when the terminal has hung up; its input is not read.
bool TerminalGone() { return WaitOnTerminal({STDIN_FILENO, false, -1, Clock::now()}).Gone; }

// Curses's screen made the window's size, when the terminal tells it.
void ResizeToWindow() {
  winsize size{};
  const bool known = (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) &&
                     size.ws_row > 0 && size.ws_col > 0;
  if (known) resizeterm(size.ws_row, size.ws_col);
}

// How long a message pause lasts: 100 : 500 : 1000 as 0.3 s : 1.5 s : 3 s, so
// that even the shortest message can be read.
std::chrono::milliseconds PauseDuration(PauseLength length) {
  return std::chrono::milliseconds(static_cast<int>(length) * 3);
}

}  // namespace

bool RunInterrupted() { return CaughtSignal() != 0 || TerminalGone(); }

Terminal::Terminal() {
  std::setlocale(LC_ALL, "");
  const bool utf8 = LocaleIsUtf8();
  // The window's own size, whatever LINES and COLUMNS say: they would pin it.
  use_env(FALSE);
  use_tioctl(TRUE);
  CheckTerminalType();
  // Before curses, which then leaves the signals alone: a change of window
  // size and Ctrl-Z are taken here, not by curses, which would make a key of
  // the one that it never reads, and after the other would neither ask the
  // window's size again nor put the keypad back in its mode.
  signals_.emplace();
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) throw std::runtime_error(UnusableTypeMessage());
  set_term(curses_);
  open_ = true;
  signals_->SetReleaseCodes(ReleaseCodes());
  screen_.emplace(utf8);
  cbreak();  // Ctrl-C and Ctrl-Z stay signals
  noecho();
  nonl();
  FlowControlOff();
  // The terminal in keypad mode sends the key strings its description lists.
  keypad(stdscr, TRUE);
  typeahead(-1);  // curses reads no input, so an update never stops for it
  decoder_ = KeyDecoder(TerminalKeyStrings(), utf8, kEscDelay);
  curs_set(1);
}

Terminal::~Terminal() { Close(false); }

void Terminal::Close(bool leave_last_screen) {
  if (!open_) return;
  open_ = false;
  const int lines = LINES;
  const int columns = COLS;
  if (!isendwin()) endwin();
  if (leave_last_screen) {
    const std::string text = screen_->LastScreen(lines, columns);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  screen_.reset();
  delscreen(curses_);
  curses_ = nullptr;
  signals_.reset();
}

void Terminal::TakeWindowSize() {
  ResizeToWindow();
  screen_->Resized();
}

void Terminal::ActOnSignals() {
  CheckSignal();
  const bool stop = signals_->TakeStopRequest();
  if (stop) {
    // Given back as at the end, so that the shell is usable meanwhile.
    endwin();
    signals_->Stop();
  }
  const bool resumed = signals_->TakeResume();
  if (stop || resumed) Resume();
  if (signals_->TakeResize()) TakeWindowSize();
}

void Terminal::Resume() {
  // Stopped by other means, the terminal is as the shell left it; on its way
  // back from endwin curses sets its modes and the alternate screen again,
  // here on a blank screen, before anything is drawn that the shell's screen
  // could keep (a cursor hidden for the notice).
  if (!isendwin()) endwin();
  // No change of size reaches a stopped program.
  signals_->TakeResize();
  ResizeToWindow();
  erase();
  refresh();
  // Curses puts the keypad back in its mode only when asked.
  keypad(stdscr, TRUE);
  screen_->Resized();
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
      if (!screen_->NoticeShown()) return *key;
      // The console cannot be seen, so nothing typed is acted on blind.
      Bell();
      continue;
    }
    // Only a key begun and not complete (a lone Esc) has a time limit.
    const std::optional<Clock::time_point> until = decoder_.Deadline();
    if (!until) key_wait_notice_.Tell(LINES, COLS);  // drawn, and nothing held: it sleeps for a key
    ReadInput(until);
  }
}

void Terminal::Draw() {
  if (open_) screen_->Draw();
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
  if (open_) beep();
}

void Terminal::AfterForeignWait() {
  signals_->CatchAgainWhatWasIgnored();
  CheckSignal();
  if (TerminalGone()) throw TerminalSignal{SIGHUP};
}

}  // namespace quorven
