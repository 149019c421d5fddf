// The terminal host on ncursesw. The terminal is brought up to date only when
// the program waits, from the console model, so curses sends just what changed.
#include "platform/terminal_host.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/glyph_fallback.h"
#include "platform/key_decoder.h"
#include "platform/spooler.h"

namespace quorven {
namespace {

constexpr int kKeyPollMs = 50;                               // how soon a caught signal is seen in a key wait
constexpr int kEscDelayMs = 25;                              // a lone Esc acts at once
constexpr auto kPauseSlice = std::chrono::milliseconds(10);  // how soon a signal is seen in a pause
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The first signal that ends the run, until the process ends: only the handler
// writes it, and a host made after such a signal ends its run at once. Atomic,
// as the print hand-over's thread reads it too.
std::atomic<int> g_caught_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler writes it");

extern "C" void CatchSignal(int signal_number) {
  if (g_caught_signal.load() == 0) g_caught_signal.store(signal_number);
  // A print hand-over in progress ends now, not at its next look for a signal.
  InterruptHandOver();
}

bool IsIgnored(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

// Own handlers, after curses has set up its own: they only note the signal, and
// the key wait ends the run. A signal ignored by whoever started us stays so.
void CatchSignals(std::span<struct sigaction, std::size(kSignals)> saved) {
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &saved[i]);
    if (saved[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = CatchSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait in progress is cut short
    sigaction(kSignals[i], &action, nullptr);
  }
}

void RestoreSignals(std::span<const struct sigaction, std::size(kSignals)> saved) {
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &saved[i], nullptr);
}

// True when the terminal has gone away: its input reports a hang-up.
bool TerminalHungUp() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) < 0) return false;
  return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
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

}  // namespace

std::string SmallWindowNotice(int lines, int columns) {
  return "QUORVEN needs a window of " + std::to_string(kColumns) + " x " + std::to_string(kRows) + "; this one is " +
         std::to_string(columns) + " x " + std::to_string(lines) + ".";
}

TerminalHost::TerminalHost(PrintSettings printing)
    : spooler_(std::move(printing), [] { return g_caught_signal != 0; }) {
  std::setlocale(LC_ALL, "");
  utf8_ = LocaleIsUtf8();
  // Curses suspends and repaints on Ctrl-Z only if it finds SIGTSTP at its default.
  if (!IsIgnored(SIGTSTP)) signal(SIGTSTP, SIG_DFL);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal type ") + (term ? term : "(TERM is not set)"));
  }
  set_term(screen_);
  open_ = true;
  CatchSignals(saved_actions_);
  mode_ = ChooseColorMode();
  InitPairs(mode_);
  cbreak();  // Ctrl-C and Ctrl-Z stay signals
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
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
    std::string text = LastScreenText(*console_, mode_, lines, columns, utf8_);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  delscreen(screen_);
  screen_ = nullptr;
  RestoreSignals(saved_actions_);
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

std::optional<int> TerminalHost::TakeKey(std::optional<Clock::time_point> deadline) {
  for (;;) {
    CheckSignal();
    // The wait goes in slices, as a signal does not always cut a curses wait short.
    int slice = kKeyPollMs;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      slice = static_cast<int>(std::clamp<decltype(left)>(left, 0, kKeyPollMs));
    }
    timeout(slice);
    wint_t input = 0;
    const int status = get_wch(&input);
    if (status == ERR) {
      if (TerminalHungUp()) throw TerminalSignal{SIGHUP};
      if (deadline && Clock::now() >= *deadline) {
        CheckSignal();  // one may have cut the last slice short
        return std::nullopt;
      }
      continue;
    }
    const std::optional<int> key = status == KEY_CODE_YES ? DecodeFunctionKey(static_cast<int>(input))
                                                          : DecodeCharacter(static_cast<char32_t>(input));
    if (key) return key;
    Resized();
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
  // 100 : 500 : 1000 as 0.15 s : 0.75 s : 1.5 s.
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(length) * 3 / 2);
  // No key is read meanwhile: keys typed stay queued in the terminal, and a
  // resize is drawn by the key wait that follows.
  while (Clock::now() < deadline) {
    CheckSignal();
    std::this_thread::sleep_for(kPauseSlice);
  }
  CheckSignal();
}

void TerminalHost::Bell() {
  if (open_) beep();
}

PrintResult TerminalHost::SubmitPrintJob(const std::string& job) {
  CheckSignal();
  PrintResult result = spooler_.Submit(job);
  CheckSignal();
  return result;
}

}  // namespace quorven
