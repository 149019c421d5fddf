// The real program under a pseudo-terminal, watched through a libvterm screen:
// keys typed as a person would, the screen read cell by cell, the exit status,
// the bells and the bytes written.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorven::e2e {

using std::chrono::milliseconds;
inline constexpr milliseconds kDefaultWait{10000};

struct SessionOptions {
  int Rows = 25;
  int Columns = 80;
  std::string Term = "xterm-256color";
  std::filesystem::path Folder;                                  // the working folder; the current one when empty
  std::vector<std::pair<std::string, std::string>> Environment;  // extra variables
  std::string Binary = QUORVEN_BINARY;
  // Started as a shell with job control starts it: in a process group of its own
  // in the foreground, under a parent in the same session, so that Ctrl-Z stops it.
  bool JobControl = false;

  // For building options in one expression:
  // TerminalSession session(SessionOptions().In(shop.Path()).Size(24, 80).Terminal("linux"));
  SessionOptions& In(std::filesystem::path folder) {
    Folder = std::move(folder);
    return *this;
  }
  SessionOptions& Size(int rows, int columns) {
    Rows = rows;
    Columns = columns;
    return *this;
  }
  SessionOptions& Terminal(std::string term) {
    Term = std::move(term);
    return *this;
  }
  SessionOptions& UnderJobControl() {
    JobControl = true;
    return *this;
  }
  SessionOptions& Env(std::string name, std::string value) {
    Environment.emplace_back(std::move(name), std::move(value));
    return *this;
  }
};

// One cell as the terminal shows it. Colours are terminal colour numbers,
// normalised: the default foreground is 7, the default background 0, and a bold
// foreground below 8 counts as its bright form (8-colour terminals show bright
// colours as bold).
struct ScreenCell {
  char32_t Char = U' ';
  int Foreground = 7;
  int Background = 0;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;

  // The same colours as DOS colour numbers (0-15), as the console model has them.
  int DosForeground() const;
  int DosBackground() const;
};

// A terminal colour number (0-15) as the DOS colour number it shows.
int DosColorOf(int terminal_color);

class TerminalSession {
 public:
  explicit TerminalSession(SessionOptions options = {});
  ~TerminalSession();  // a child still running is killed
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Keys. Type: '\r' or '\n' is Enter, '\x1b' Esc, '\b' Backspace, every other
  // character is typed as itself (UTF-8 is decoded).
  void Type(std::string_view text);
  void PressEnter() { PressKey(VTERM_KEY_ENTER); }
  void PressEscape() { PressKey(VTERM_KEY_ESCAPE); }
  void PressBackspace() { PressKey(VTERM_KEY_BACKSPACE); }
  void PressLeft() { PressKey(VTERM_KEY_LEFT); }
  void PressFunction(int n) { PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(n))); }
  void PressKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  // Bytes straight to the program's terminal input.
  void SendBytes(std::string_view bytes);

  // Changes the window size, as a person dragging the window would.
  void Resize(int rows, int columns);
  // Sends a signal to the program (under job control, to its process group).
  void Signal(int signal_number);
  // True while the program is stopped by a signal (Ctrl-Z), as ps shows it.
  bool Stopped() const;

  // Reads the program's output until the condition holds (true) or the time is
  // up (false); the condition is tested after every slice of output.
  bool WaitFor(const std::function<bool()>& condition, milliseconds timeout = kDefaultWait);
  // Rows and columns from 1; true once the text (UTF-8) stands there.
  bool WaitForText(int row, int column, std::string_view text, milliseconds timeout = kDefaultWait);
  // True once the program has ended and all its output has been read.
  bool WaitForExit(milliseconds timeout = kDefaultWait);

  // The screen, rows and columns from 1.
  ScreenCell Cell(int row, int column) const;
  // The row as UTF-8 text, trailing blanks kept (all the columns).
  std::string RowText(int row) const;
  // The text of length characters from (row, column), as UTF-8.
  std::string TextAt(int row, int column, size_t length) const;
  // Every row, numbered, for failure messages.
  std::string ScreenDump() const;
  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return cursor_visible_; }
  bool AltScreen() const { return alt_screen_; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // The exit status once the program has ended: its own, or 128 + the signal
  // that killed it.
  std::optional<int> ExitStatus() const { return exit_status_; }
  bool Running() const { return !exit_status_.has_value(); }
  int Bells() const { return bells_; }
  // Every byte the program has written to its terminal so far.
  size_t BytesWritten() const { return bytes_written_; }
  // Those bytes themselves.
  const std::string& Output() const { return output_; }
  pid_t Pid() const { return pid_; }

 private:
  void Pump(milliseconds slice);
  void Reap(bool block);
  static void OutputToChild(const char* bytes, size_t length, void* user);
  static int OnBell(void* user);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int master_ = -1;
  pid_t pid_ = -1;
  int rows_;
  int columns_;
  bool output_closed_ = false;
  std::optional<int> exit_status_;
  int bells_ = 0;
  size_t bytes_written_ = 0;
  std::string output_;
  bool job_control_ = false;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
};

}  // namespace quorven::e2e
