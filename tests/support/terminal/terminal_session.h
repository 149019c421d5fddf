// The real program under a pseudo-terminal, watched through a libvterm screen:
// keys typed as a person would, the screen read cell by cell, and waits that
// end once the program says it has taken every key typed and sleeps waiting
// for the next one, with all it wrote on the screen.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/terminal/process_view.h"

namespace quorven::terminal {

using std::chrono::milliseconds;
inline constexpr milliseconds kDefaultWait{10000};

// The program built beside the tests.
std::string RealProgram();

struct SessionOptions {
  int Rows = 25;
  int Columns = 80;
  std::string Term = "xterm-256color";
  std::filesystem::path Folder;                                  // the working folder; the current one when empty
  std::vector<std::pair<std::string, std::string>> Environment;  // extra variables
  std::vector<std::string> Command{RealProgram()};               // the program and its arguments
  // Started as a shell with job control starts it: in a process group of its own
  // in the foreground, under a parent in the same session, so that Ctrl-Z stops it.
  bool JobControl = false;
  // Output fed to the screen a byte at a time, so that each byte is charged to
  // the row it changed (TakeRowBytes).
  bool ChargeRows = false;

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
  SessionOptions& Run(std::vector<std::string> command) {
    Command = std::move(command);
    return *this;
  }
  // Started with the signal ignored, as nohup or a shell's trap '' leaves it.
  SessionOptions& Ignoring(int signal_number) {
    IgnoredSignals.push_back(signal_number);
    return *this;
  }
  std::vector<int> IgnoredSignals;
};

// A colour as the terminal holds it when none was set.
inline constexpr int kDefaultColor = -1;

// One cell as the terminal holds it. Colours are terminal colour numbers 0-255,
// kDefaultColor, or 256 + 0xRRGGBB for a true colour.
struct ScreenCell {
  char32_t Char = U' ';
  int Foreground = kDefaultColor;
  int Background = kDefaultColor;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;
  bool operator==(const ScreenCell&) const = default;

  // The colours as a person sees them: the default foreground is 7, the default
  // background 0, and a bold foreground below 8 counts as its bright form
  // (8-colour terminals show bright colours as bold).
  int ShownForeground() const;
  int ShownBackground() const;
  // The same as DOS colour numbers (0-15), as the console model has them.
  int DosForeground() const;
  int DosBackground() const;
};

// A terminal colour number (0-15) as the DOS colour number it shows; -1 for any other.
int DosColorOf(int terminal_color);

// Bytes the program wrote with their control bytes made visible (\e for Esc,
// \xNN for the others), for traces and failure messages.
std::string Escaped(std::string_view bytes);

// A text expected at a place on the screen, rows and columns from 1.
struct PlacedText {
  int Row;
  int Column;
  std::string Text;  // UTF-8
};

class TerminalSession {
 public:
  explicit TerminalSession(SessionOptions options = {});
  ~TerminalSession();  // a program still running is killed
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
  // Sends a signal to the program: to the terminal's foreground process group
  // when that is another than the one started (under job control or a shell).
  void Signal(int signal_number);
  // The terminal goes away, as when its window is closed: the pseudo-terminal
  // is hung up. Nothing more of the program's output is seen.
  void HangUp();
  // True while the program is stopped by a signal (Ctrl-Z), as ps shows it.
  bool Stopped() const;
  void Kill();

  // Waits until the program has read every key typed, sleeps in its key wait
  // (not in a timed pause, which leaves typed keys queued), has drawn the
  // window as it is now, and all it has written is on the screen: the program
  // tells each time it is about to sleep for a key (a line on the pipe named by
  // QUORVEN_READY_FD with the bytes it has read and the window size it took).
  // After a resize or a signal only a notice that comes later counts. One case
  // cannot be told: a window resized and straight back to its size with no
  // wait between, before the program has seen the first change.
  // Every wait below fails with the screen attached.
  ::testing::AssertionResult WaitForKeyWait(milliseconds timeout = kDefaultWait);
  // Waits for the key wait, then the text (UTF-8) must stand at (row, column),
  // rows and columns from 1.
  ::testing::AssertionResult WaitForText(int row, int column, std::string_view text,
                                         milliseconds timeout = kDefaultWait);
  // The same for several texts at once.
  ::testing::AssertionResult WaitForTexts(const std::vector<PlacedText>& texts, milliseconds timeout = kDefaultWait);
  // Waits until the text stands there at any moment, whatever follows: for a
  // message shown only during a pause.
  ::testing::AssertionResult WaitForTransientText(int row, int column, std::string_view text,
                                                  milliseconds timeout = kDefaultWait);
  // Reads the program's output until the condition holds or the time is up;
  // the condition is tested after every slice of output.
  ::testing::AssertionResult WaitFor(const std::function<bool()>& condition, milliseconds timeout = kDefaultWait);
  // Until the program has ended and all its output has been read.
  ::testing::AssertionResult WaitForExit(milliseconds timeout = kDefaultWait);

  // The text stands at (row, column) now; with dos_color >= 0 every one of its
  // cells but its blanks (which show no text colour) also has that DOS text
  // colour and, with dos_background >= 0, that background.
  ::testing::AssertionResult HasText(int row, int column, std::string_view text, int dos_color = -1,
                                     int dos_background = -1) const;
  // The whole row reads as the text, padded with blanks.
  ::testing::AssertionResult RowIs(int row, std::string_view text) const;

  // The screen, rows and columns from 1.
  ScreenCell Cell(int row, int column) const;
  // Every cell, row by row.
  std::vector<ScreenCell> Screen() const;
  // The row as UTF-8 text, trailing blanks kept (all the columns).
  std::string RowText(int row) const;
  // The text of length characters from (row, column), as UTF-8.
  std::string TextAt(int row, int column, size_t length) const;
  // Every row numbered, then the cursor: for failure messages.
  std::string ScreenDump() const;
  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return cursor_visible_; }
  bool AltScreen() const { return alt_screen_; }
  // True while the keys send their application-mode codes (cursor keys as
  // ESC O A, the keypad as ESC O p...), as curses's keypad mode asks.
  bool KeypadTransmit();
  // The pseudo-terminal's modes as stty -g writes them: now, and as they were
  // when it was made, before the program started.
  std::string TtyModes() const;
  const std::string& InitialTtyModes() const { return initial_modes_; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // With ChargeRows: the bytes charged to each row since the last call, one
  // entry per row and a last one for the bytes that changed no cell (a final
  // cursor move, modes).
  std::vector<uint64_t> TakeRowBytes();

  // The exit status once the program has ended: its own, or 128 + the signal
  // that killed it.
  std::optional<int> ExitStatus() const { return exit_status_; }
  // The signal that ended the program, when one did, and whether it left a core.
  std::optional<int> KilledBy() const { return killed_by_; }
  bool CoreDumped() const { return core_dumped_; }
  bool Running() const { return !exit_status_.has_value(); }
  int Bells() const { return bells_; }
  // Every byte the program has written to its terminal so far.
  size_t BytesWritten() const { return output_.size(); }
  // Those bytes themselves.
  const std::string& Output() const { return output_; }
  // The process started; under job control the program's parent.
  pid_t Pid() const { return pid_; }
  // What the kernel counts for the program.
  ProcessCounters Counters() const { return CountersOf(ProgramPid()); }
  // Peak resident memory of the ended process, in KiB.
  long PeakResidentKiB() const { return usage_.ru_maxrss; }

 private:
  // What the program said the last time it was about to sleep for a key.
  struct KeyWaitNotice {
    uint64_t Read = 0;  // bytes it had read from the terminal
    int Rows = 0;       // the window size it had taken
    int Columns = 0;
  };

  pid_t ProgramPid() const;
  // The terminal's foreground process group when it is not the one started; -1 otherwise.
  pid_t ForegroundGroup() const;
  // Reads what the program has written and the notices it has sent, waiting up
  // to the slice for the first; returns the bytes of output read.
  size_t Pump(milliseconds slice);
  void ReadNotices();
  // Before a resize or a signal, whose effect the notice's numbers may not
  // show: from now on only a notice sent later counts. `what` names it for a
  // failure message.
  void AwaitFreshNotice(std::string what);
  // The last notice answers everything done so far.
  bool AtKeyWait() const;
  // Why AtKeyWait is false, for a failure message.
  std::string NotAtKeyWait() const;
  void Feed(const char* bytes, size_t length);
  void Reap(bool block);
  void Deliver(const char* bytes, size_t length);
  ::testing::AssertionResult Failure(const std::string& what) const;
  static void OutputToChild(const char* bytes, size_t length, void* user);
  static int OnBell(void* user);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static int OnDamage(VTermRect rect, void* user);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int master_ = -1;
  int notices_fd_ = -1;  // the read end of the program's key-wait notices
  pid_t pid_ = -1;
  int rows_;
  int columns_;
  bool charge_rows_;
  bool output_closed_ = false;
  std::optional<int> exit_status_;
  std::optional<int> killed_by_;
  bool core_dumped_ = false;
  std::string initial_modes_;
  rusage usage_{};
  int bells_ = 0;
  std::string output_;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  std::vector<uint64_t> row_bytes_;
  uint64_t uncharged_ = 0;  // bytes fed since the last cell they could be charged to

  uint64_t typed_ = 0;                   // bytes sent that reach the program (not those the terminal makes signals of)
  std::string notice_text_;              // a notice not yet whole
  std::optional<KeyWaitNotice> notice_;  // the latest
  uint64_t notices_ = 0;                 // notices read so far
  uint64_t notices_before_ = 0;          // notices read before the last resize or signal
  std::string awaited_;                  // what that was, for a failure message
};

}  // namespace quorven::terminal
