// The terminal host on ncursesw. The terminal is brought up to date only when
// the program waits. Curses only draws: the keys are read from the terminal's
// bytes here.
#include "platform/terminal_host.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/glyph_fallback.h"
#include "platform/terminal_codes.h"
#include "platform/terminal_type.h"

namespace quorven {
namespace {

constexpr auto kKeyPoll = std::chrono::milliseconds(50);   // the longest wait for input in one go
constexpr auto kEscDelay = std::chrono::milliseconds(25);  // a lone Esc acts at once
// How soon a signal or the terminal's going is seen in a pause.
constexpr auto kPauseSlice = std::chrono::milliseconds(10);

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

// How long a message pause lasts: 100 : 500 : 1000 as 0.3 s : 1.5 s : 3 s, so
// that even the shortest message can be read.
std::chrono::milliseconds PauseDuration(PauseLength length) {
  return std::chrono::milliseconds(static_cast<int>(length) * 3);
}

}  // namespace

TerminalHost::TerminalHost(PrintSettings printing) : spooler_(std::move(printing), [] { return CaughtSignal() != 0; }) {
  std::setlocale(LC_ALL, "");
  const bool utf8 = LocaleIsUtf8();
  // The window's own size, whatever LINES and COLUMNS say: they would pin it.
  use_env(FALSE);
  use_tioctl(TRUE);
  CheckTerminalType();
  // Curses suspends and repaints on Ctrl-Z only if it finds SIGTSTP at its default.
  if (!IsIgnored(SIGTSTP)) signal(SIGTSTP, SIG_DFL);
  // Before curses, which then leaves the signals alone: a change of window
  // size is taken here, not by curses, which would make a key of it that it
  // never reads.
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
  // The terminal in keypad mode sends the key strings its description lists.
  keypad(stdscr, TRUE);
  typeahead(-1);  // curses reads no input, so an update never stops for it
  decoder_ = KeyDecoder(TerminalKeyStrings(), utf8, kEscDelay);
  curs_set(1);
}

TerminalHost::~TerminalHost() { Close(false); }

void TerminalHost::Close(bool leave_last_screen) {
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

void TerminalHost::TakeWindowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 && ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_row == 0 || size.ws_col == 0) return;
  resizeterm(size.ws_row, size.ws_col);
  screen_->Resized();
}

void TerminalHost::ReadInput(std::chrono::milliseconds wait) {
  const int wake = signals_->WakeDescriptor();
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
  const int ready = poll(watched, wake >= 0 ? 2 : 1, static_cast<int>(wait.count()));
  if (ready <= 0) return;  // the time is up, or a signal came
  if (watched[1].revents & POLLIN) signals_->Drain();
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

int TerminalHost::TakeKey() {
  for (;;) {
    CheckSignal();
    if (signals_->TakeResize()) TakeWindowSize();
    const auto now = Clock::now();
    if (std::optional<int> key = decoder_.Next(now)) {
      if (!screen_->NoticeShown()) return *key;
      // The console cannot be seen, so nothing typed is acted on blind.
      Bell();
      continue;
    }
    auto wait = std::chrono::milliseconds(kKeyPoll);
    const std::optional<Clock::time_point> until = decoder_.Deadline();
    if (until)
      wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*until - now), std::chrono::milliseconds::zero(),
                        wait);
    if (!until) key_wait_notice_.Tell(LINES, COLS);  // drawn, and nothing held: it sleeps for a key
    ReadInput(wait);
  }
}

void TerminalHost::Draw() {
  if (open_) screen_->Draw();
}

int TerminalHost::ReadKey() {
  Draw();
  return TakeKey();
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
  signals_->CatchAgainWhatWasIgnored();
  CheckSignal();
  return result;
}

}  // namespace quorven
