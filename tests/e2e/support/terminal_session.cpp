// The pseudo-terminal session: forkpty, a libvterm screen fed with everything
// the program writes, and keys sent back through libvterm's keyboard.
#include "e2e/support/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "console/cp437.h"

namespace quorven::e2e {
namespace {

// Runs a program on a pseudo-terminal and keeps a libvterm screen of what it shows. There is no
// reader thread: output is read only in Pump, which WaitFor calls between tests of its condition,
// so the screen, bells and exit status stand still until a wait runs. Keys go the other way,
// encoded by libvterm and written to the master by OutputToChild. This slice is the longest a
// single Pump waits for output to begin.
constexpr milliseconds kSlice{10};

// The code points of a UTF-8 text; a stray byte stands for itself.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text is taken byte by byte, which also keeps the loop
    // below inside the text.
    if (extra == 0 || i + extra >= text.size()) {
      out += static_cast<char32_t>(c);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: for C3 A9, extra is 1, C3 & 1F is 3, and 3
    // << 6 | 29 gives E9, "é".
    char32_t cp = c & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out += cp;
    i += extra + 1;
  }
  return out;
}

int NormalColor(const VTermColor& color, int default_index) {
  // Tested first because the default flags stand beside the colour's type, so a default colour can
  // also look like an indexed one.
  if (VTERM_COLOR_IS_DEFAULT_FG(&color) || VTERM_COLOR_IS_DEFAULT_BG(&color)) return default_index;
  if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
  return -1;  // a true colour: the program never sends one
}

// What a job-control shell does for a foreground job: the program runs in a
// process group of its own that owns the terminal, and this process, the
// session leader, waits for it through stops and resumes and ends with its
// status. Returns in the program's process, which then execs it.
void RunAsJob() {
  pid_t job = fork();
  if (job < 0) _exit(126);
  if (job == 0) {
    setpgid(0, 0);
    // Without this the kernel would stop the job for changing the terminal's owner from a
    // background group. The default is put back afterwards because an ignored signal stays ignored
    // across exec.
    signal(SIGTTOU, SIG_IGN);  // tcsetpgrp from outside the foreground group
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    return;
  }
  // Both processes set the group, so it exists whichever of them runs first.
  setpgid(job, job);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(job, &status, WUNTRACED | WCONTINUED);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) _exit(126);
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) _exit(128 + WTERMSIG(status));
  }
}

// The third field of /proc/PID/stat: R, S, T (stopped) ...
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The program's name stands in parentheses and may itself hold spaces or ')', so the last ')' is
  // the one that ends it.
  size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

}  // namespace

int DosColorOf(int terminal_color) {
  static constexpr std::array<int, 8> kTerminalToDos = {0, 4, 2, 6, 1, 5, 3, 7};
  if (terminal_color < 0 || terminal_color > 15) return -1;
  // Terminal numbers have red in bit 0 and blue in bit 2, DOS numbers the reverse; bit 3 is
  // brightness in both. So 11 is 3 + 8, and becomes 6 + 8 = 14.
  return kTerminalToDos[static_cast<size_t>(terminal_color & 7)] + (terminal_color & 8);
}

int ScreenCell::DosForeground() const { return DosColorOf(Foreground); }
int ScreenCell::DosBackground() const { return DosColorOf(Background); }

TerminalSession::TerminalSession(SessionOptions options) : rows_(options.Rows), columns_(options.Columns) {
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &TerminalSession::OutputToChild, this);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.bell = &TerminalSession::OnBell;
  callbacks_.settermprop = &TerminalSession::OnTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (!options.Folder.empty() && chdir(options.Folder.c_str()) != 0) _exit(126);
    // LC_ALL and LC_CTYPE would override the LANG set below, and curses would take LINES and
    // COLUMNS over the window's real size.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LINES", "COLUMNS", "ESCDELAY"}) unsetenv(name);
    setenv("TERM", options.Term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    // Set last, so a test's own variables win over those above.
    for (const auto& [name, value] : options.Environment) setenv(name.c_str(), value.c_str(), 1);
    // Only the job returns from here and goes on to execl; pid_ then names the parent that waits
    // for it.
    if (options.JobControl) RunAsJob();
    execl(options.Binary.c_str(), options.Binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  job_control_ = options.JobControl;
  // Keeps programs started by later sessions from inheriting this master, which would hold the
  // terminal open after it is closed here.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

TerminalSession::~TerminalSession() {
  if (Running()) {
    // Under job control the program is in a group of its own, which killing pid_ alone would not
    // reach.
    pid_t group = job_control_ ? tcgetpgrp(master_) : -1;
    if (group > 0 && group != pid_) kill(-group, SIGKILL);
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

// Serves both as libvterm's output callback and for SendBytes; the loop carries on after a partial
// write.
void TerminalSession::OutputToChild(const char* bytes, size_t length, void* user) {
  auto* session = static_cast<TerminalSession*>(user);
  while (length > 0) {
    ssize_t written = write(session->master_, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the program has gone: the key is lost with it
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

int TerminalSession::OnBell(void* user) {
  ++static_cast<TerminalSession*>(user)->bells_;
  return 1;
}

int TerminalSession::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* session = static_cast<TerminalSession*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) session->cursor_visible_ = value->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) session->alt_screen_ = value->boolean != 0;
  return 1;
}

void TerminalSession::Type(std::string_view text) {
  for (char32_t c : DecodeUtf8(text)) {
    switch (c) {
      case U'\r':
      case U'\n':
        PressEnter();
        break;
      case U'\x1b':
        PressEscape();
        break;
      case U'\b':
        PressBackspace();
        break;
      default:
        vterm_keyboard_unichar(vt_, static_cast<uint32_t>(c), VTERM_MOD_NONE);
    }
  }
}

// libvterm encodes the key by the modes the program has set, as far as its output has been read:
// Left is ESC [ D, or ESC O D with application cursor keys.
void TerminalSession::PressKey(VTermKey key, VTermModifier modifiers) { vterm_keyboard_key(vt_, key, modifiers); }

void TerminalSession::SendBytes(std::string_view bytes) { OutputToChild(bytes.data(), bytes.size(), this); }

void TerminalSession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The kernel tells the foreground group of a changed size with SIGWINCH.
  ioctl(master_, TIOCSWINSZ, &size);
}

void TerminalSession::Signal(int signal_number) {
  // Once the child is reaped its number may belong to another process, so nothing is sent.
  if (!Running()) return;
  pid_t group = job_control_ ? tcgetpgrp(master_) : -1;
  if (group > 0 && group != pid_)
    kill(-group, signal_number);
  else
    kill(pid_, signal_number);
}

bool TerminalSession::Stopped() const {
  if (exit_status_) return false;
  pid_t group = job_control_ ? tcgetpgrp(master_) : pid_;
  // The job leads its own group, so the group's number is also the program's process number.
  return ProcessState(group > 0 ? group : pid_) == 'T';
}

void TerminalSession::Reap(bool block) {
  if (exit_status_) return;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  // With WNOHANG a result of 0 means that the child still runs, and exit_status_ stays empty.
  if (done != pid_) return;
  if (WIFEXITED(status))
    exit_status_ = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    exit_status_ = 128 + WTERMSIG(status);
}

void TerminalSession::Pump(milliseconds slice) {
  if (output_closed_) {
    Reap(false);
    // With no descriptors poll only sleeps, so WaitFor does not spin between the end of the output
    // and the end of the program.
    if (Running()) poll(nullptr, 0, static_cast<int>(slice.count()));
    return;
  }
  pollfd master{master_, POLLIN, 0};
  int ready = poll(&master, 1, static_cast<int>(slice.count()));
  while (ready > 0) {
    std::array<char, 4096> buffer;
    ssize_t got = read(master_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {  // EIO once the program and its terminal are gone
      output_closed_ = true;
      break;
    }
    bytes_written_ += static_cast<size_t>(got);
    output_.append(buffer.data(), static_cast<size_t>(got));
    // This can call OnBell and OnTermProp, and OutputToChild when the terminal answers a query.
    vterm_input_write(vt_, buffer.data(), static_cast<size_t>(got));
    master.revents = 0;
    // After the first wait the rest is drained without waiting, so a condition is less likely to
    // be tested on a half-drawn screen.
    ready = poll(&master, 1, 0);
  }
  Reap(false);
}

bool TerminalSession::WaitFor(const std::function<bool()>& condition, milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the clock, so a zero timeout still gets one test and the last slice read is
    // still looked at.
    if (condition()) return true;
    auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= milliseconds::zero()) return false;
    Pump(std::min(kSlice, left));
  }
}

bool TerminalSession::WaitForText(int row, int column, std::string_view text, milliseconds timeout) {
  // TextAt counts cells, not bytes: "é" is two bytes but one cell.
  const size_t length = DecodeUtf8(text).size();
  return WaitFor([&] { return TextAt(row, column, length) == text; }, timeout);
}

bool TerminalSession::WaitForExit(milliseconds timeout) {
  // The exit can be noticed while output is still unread, so both are needed before the final
  // screen is judged.
  return WaitFor([&] { return !Running() && output_closed_; }, timeout);
}

ScreenCell TerminalSession::Cell(int row, int column) const {
  VTermScreenCell cell{};
  ScreenCell out;
  // Outside the screen the answer is a blank cell in the default colours.
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return out;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  out.Char = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.Foreground = NormalColor(cell.fg, 7);
  out.Background = NormalColor(cell.bg, 0);
  out.Bold = cell.attrs.bold != 0;
  out.Blink = cell.attrs.blink != 0;
  out.Reverse = cell.attrs.reverse != 0;
  // Bold 3 becomes 11, which DosForeground gives as 14; a true colour (-1) is left alone.
  if (out.Bold && out.Foreground >= 0 && out.Foreground < 8) out.Foreground += 8;
  return out;
}

std::string TerminalSession::TextAt(int row, int column, size_t length) const {
  std::string text;
  // Stops at the right edge, so the text can be shorter than asked for.
  for (size_t i = 0; i < length && column + static_cast<int>(i) <= columns_; ++i)
    AppendUtf8(text, Cell(row, column + static_cast<int>(i)).Char);
  return text;
}

std::string TerminalSession::RowText(int row) const { return TextAt(row, 1, static_cast<size_t>(columns_)); }

std::string TerminalSession::ScreenDump() const {
  std::string dump;
  for (int row = 1; row <= rows_; ++row) {
    std::string number = std::to_string(row);
    // The min keeps the unsigned subtraction from wrapping for row numbers of more than three
    // digits.
    dump += std::string(3 - std::min<size_t>(3, number.size()), ' ') + number + "|" + RowText(row) + "|\n";
  }
  dump += "cursor " + std::to_string(CursorRow()) + "," + std::to_string(CursorColumn()) +
          (cursor_visible_ ? "" : " (hidden)") + (alt_screen_ ? ", alternate screen" : ", normal screen") + "\n";
  return dump;
}

int TerminalSession::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  // libvterm counts from 0, this class from 1.
  return pos.row + 1;
}

int TerminalSession::CursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

}  // namespace quorven::e2e
