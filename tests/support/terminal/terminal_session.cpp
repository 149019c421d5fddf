// The pseudo-terminal session: a pseudo-terminal and a libvterm screen fed with
// everything the program writes, keys sent back through libvterm's keyboard,
// and a pipe on which the program tells each time it sleeps waiting for a key.
#include "support/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "console/cp437.h"
#include "terminal/cell_look.h"

namespace quorven::terminal {
namespace {

using Clock = std::chrono::steady_clock;

// The longest one poll of a wait blocks. The program's end is noticed only by the Reap at the end
// of Pump, so a longer slice would delay seeing an exit that brings no output.
constexpr milliseconds kSlice{10};
// The program's variable for the descriptor of its key-wait notices.
constexpr const char* kNoticeVariable = "QUORVEN_READY_FD";

// The code points of a UTF-8 text; a stray byte stands for itself.
std::u32string CodePoints(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    char32_t character = 0;
    if (!DecodeUtf8(text, i, character)) character = static_cast<unsigned char>(text[i++]);
    out += character;
  }
  return out;
}

// The default test comes first because libvterm marks a default colour with a flag beside its
// indexed or RGB kind, so the later tests would match it too. The 256 keeps true colours clear of
// palette numbers: RGB 1, 2, 3 gives 256 + 65536 + 512 + 3 = 66307, and true black gives 256.
int ColorNumber(const VTermColor& color) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&color) || VTERM_COLOR_IS_DEFAULT_BG(&color)) return kDefaultColor;
  if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
  return 256 + (color.rgb.red << 16) + (color.rgb.green << 8) + color.rgb.blue;
}

// What a job-control shell does for a foreground job: the program runs in a
// process group of its own that owns the terminal, and this process, the
// session leader, waits for it through stops and resumes and ends with its
// status. Returns in the program's process, which then execs it.
void RunAsJob() {
  pid_t job = fork();
  if (job < 0) _exit(126);
  if (job == 0) {
    // Done here and again in the parent, because either process may run first after the fork;
    // whichever does, the group exists before it is needed.
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);  // tcsetpgrp from outside the foreground group
    tcsetpgrp(STDIN_FILENO, getpid());
    // Put back before the exec, since an ignored signal stays ignored in the program that is
    // started.
    signal(SIGTTOU, SIG_DFL);
    return;
  }
  setpgid(job, job);
  for (;;) {
    int status = 0;
    // A stop or a resume is reported too; it matches neither test below, so the loop simply waits
    // again.
    pid_t done = waitpid(job, &status, WUNTRACED | WCONTINUED);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) _exit(126);
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    // The shell's convention, which Reap follows as well: a job ended by signal 15 gives status
    // 143. _exit leaves out the exit handlers and buffered output copied from the test process by
    // the fork.
    if (WIFSIGNALED(status)) _exit(128 + WTERMSIG(status));
  }
}

// The modes in the form stty -g writes: the four flag words and the control
// characters, in hexadecimal, separated by colons.
std::string ModesText(const termios& modes) {
  // Room enough for the widest part: eight hexadecimal digits, a colon and the closing null.
  char part[16];
  std::string text;
  for (tcflag_t flags : {modes.c_iflag, modes.c_oflag, modes.c_cflag, modes.c_lflag}) {
    std::snprintf(part, sizeof part, "%x:", static_cast<unsigned>(flags));
    text += part;
  }
  for (size_t k = 0; k < NCCS; ++k) {
    std::snprintf(part, sizeof part, k + 1 < NCCS ? "%x:" : "%x", static_cast<unsigned>(modes.c_cc[k]));
    text += part;
  }
  return text;
}

}  // namespace

std::string RealProgram() { return QUORVEN_PROGRAM; }

int ScreenCell::ShownForeground() const {
  int color = Foreground == kDefaultColor ? 7 : Foreground;
  // Bold on the default colour gives 7 + 8 = 15, while 8 and above, true colours included, pass
  // unchanged.
  return Bold && color >= 0 && color < 8 ? color + 8 : color;
}

int ScreenCell::ShownBackground() const { return Background == kDefaultColor ? 0 : Background; }
int ScreenCell::DosForeground() const { return DosColorOf(ShownForeground()); }
int ScreenCell::DosBackground() const { return DosColorOf(ShownBackground()); }

int DosColorOf(int terminal_color) {
  // Palette numbers 16-255, true colours (256 and up) and kDefaultColor all end here. The Shown
  // functions therefore replace the default with 7 or 0 before they ask for a DOS colour.
  if (terminal_color < 0 || terminal_color > 15) return -1;
  return DosColor(terminal_color);
}

std::string Escaped(std::string_view bytes) {
  std::string out;
  // Taken as unsigned, so that the bytes of a UTF-8 character (0x80 and up) are not negative and
  // do not count as control bytes; they pass through as they are. A carriage return becomes \x0d.
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c < 32 || c == 127) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

TerminalSession::TerminalSession(SessionOptions options)
    : rows_(options.Rows), columns_(options.Columns), charge_rows_(options.ChargeRows) {
  if (options.Command.empty()) throw std::invalid_argument("no program to start");
  // One entry more than there are rows: index 0 is row 1, and the last entry takes the bytes that
  // no damage report claimed.
  row_bytes_.assign(static_cast<size_t>(rows_) + 1, 0);
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  // libvterm keeps this pointer, here and for the screen callbacks, so the session must stay at
  // one address for its whole life; that is one need for the deleted copy operations.
  vterm_output_set_callback(vt_, &TerminalSession::OutputToChild, this);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.bell = &TerminalSession::OnBell;
  callbacks_.settermprop = &TerminalSession::OnTermProp;
  if (charge_rows_) callbacks_.damage = &TerminalSession::OnDamage;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  // Damage is reported cell by cell instead of being merged and held back, which would charge
  // bytes to a row too late.
  if (charge_rows_) vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_CELL);
  // Without this libvterm's screen has no alternate buffer to switch to, and AltScreen could not
  // follow the program.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  std::vector<char*> argv;
  // The pointers lead into options.Command, which must stay unchanged until the exec; the null
  // ends the list as execv requires.
  for (std::string& arg : options.Command) argv.push_back(arg.data());
  argv.push_back(nullptr);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  // Made first and started on after, so that its modes are known as they were
  // before the program could change them.
  int terminal = -1;
  if (openpty(&master_, &terminal, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  termios modes{};
  if (tcgetattr(terminal, &modes) == 0) initial_modes_ = ModesText(modes);
  int notices[2];
  // Neither end survives an exec. The program gets the copy that F_DUPFD makes below, which does
  // not carry the flag.
  if (pipe2(notices, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A copy of the master left open in the child would keep the terminal alive after HangUp
    // closes this process's one.
    close(master_);
    close(notices[0]);
    // Above the standard three, which the terminal takes, and kept across exec.
    const int notice_fd = fcntl(notices[1], F_DUPFD, 3);
    // login_tty starts a new session with the terminal as its controlling one and as descriptors 0
    // to 2, so pid_ leads both its session and its process group. Status 126 tells a failed
    // preparation from 127, a failed exec.
    if (notice_fd < 0 || login_tty(terminal) != 0) _exit(126);
    // Every signal at its default and none blocked, whatever this process has
    // (a library here may ignore SIGPIPE), but for those ignored on purpose.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The calls for SIGKILL and SIGSTOP fail without effect, as those two cannot be changed. The
    // ignored signals come after this loop, which would otherwise undo them.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) signal(signal_number, SIG_DFL);
    for (int signal_number : options.IgnoredSignals) signal(signal_number, SIG_IGN);
    if (!options.Folder.empty() && chdir(options.Folder.c_str()) != 0) _exit(126);
    // LC_ALL and LC_CTYPE would override the LANG set below, and curses would take LINES and
    // COLUMNS over the real window size and ESCDELAY over its own delay.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LINES", "COLUMNS", "ESCDELAY"}) unsetenv(name);
    setenv("TERM", options.Term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv(kNoticeVariable, std::to_string(notice_fd).c_str(), 1);
    // Applied last, so that a test can replace TERM or LANG or bring back a variable removed
    // above.
    for (const auto& [name, value] : options.Environment) setenv(name.c_str(), value.c_str(), 1);
    // From here on only the job's process continues; its parent stays inside RunAsJob until the
    // job ends.
    if (options.JobControl) RunAsJob();
    execv(argv[0], argv.data());
    _exit(127);
  }
  // This process must not hold the program's side of the terminal or the pipe's write end: Pump
  // sees the end of the output, and ReadNotices the end of the notices, only when no holder is
  // left.
  close(terminal);
  close(notices[1]);
  notices_fd_ = notices[0];
  // Keeps programs started later, by another session for instance, from inheriting this master and
  // holding the terminal open.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

TerminalSession::~TerminalSession() {
  // Comes before the closes, because Kill finds the foreground group through master_.
  Kill();
  if (notices_fd_ >= 0) close(notices_fd_);
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

pid_t TerminalSession::ForegroundGroup() const {
  const pid_t group = master_ >= 0 ? tcgetpgrp(master_) : -1;
  // Without job control the program is the session leader and its group is pid_ itself, so the
  // answer is -1 and callers use pid_. Under job control the job's group differs from pid_. After
  // HangUp there is no master to ask, and the answer is -1 as well.
  return group > 0 && group != pid_ ? group : -1;
}

void TerminalSession::Kill() {
  if (!Running()) return;
  // The job has a group of its own, which a signal to pid_ alone would not reach. pid_ is not
  // reaped before the last line, so its number cannot have passed to another process.
  if (pid_t group = ForegroundGroup(); group > 0) kill(-group, SIGKILL);
  kill(pid_, SIGKILL);
  Reap(true);
}

pid_t TerminalSession::ProgramPid() const {
  const pid_t group = ForegroundGroup();
  return group > 0 ? group : pid_;
}

// libvterm calls this for keys and also for its answers to the program's terminal queries, so both
// are counted in typed_.
void TerminalSession::OutputToChild(const char* bytes, size_t length, void* user) {
  static_cast<TerminalSession*>(user)->Deliver(bytes, length);
}

void TerminalSession::Deliver(const char* bytes, size_t length) {
  if (length == 0) return;
  // The terminal makes signals of some bytes (Ctrl-C, Ctrl-Z) and keeps flow
  // control ones: the program never reads those.
  termios modes{};
  // Read afresh at each call, because the program may change its modes at any time. If they cannot
  // be read, every byte counts as reaching the program.
  const bool modes_known = master_ >= 0 && tcgetattr(master_, &modes) == 0;
  auto reaches_program = [&](unsigned char c) {
    if (!modes_known) return true;
    // A slot holding _POSIX_VDISABLE is switched off, and a byte of that value must not match it.
    auto is = [&](int index) { return modes.c_cc[index] != _POSIX_VDISABLE && c == modes.c_cc[index]; };
    if ((modes.c_lflag & ISIG) && (is(VINTR) || is(VQUIT) || is(VSUSP))) return false;
    if ((modes.c_iflag & IXON) && (is(VSTOP) || is(VSTART))) return false;
    return !((modes.c_iflag & IGNCR) && c == '\r');
  };
  while (length > 0) {
    ssize_t written = write(master_, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the program has gone: the key is lost with it
    // Only bytes actually written are counted, as a write may take a part. With ISIG on and Ctrl-C
    // as VINTR, the three bytes a, Ctrl-C, b add 2. The count must agree with what the program
    // reads: too high and AtKeyWait stays false, too low and an early notice passes.
    for (ssize_t i = 0; i < written; ++i) typed_ += reaches_program(static_cast<unsigned char>(bytes[i])) ? 1 : 0;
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

int TerminalSession::OnDamage(VTermRect rect, void* user) {
  auto* session = static_cast<TerminalSession*>(user);
  int row = std::clamp(rect.start_row, 0, session->rows_ - 1);
  // All bytes since the last report go to the first row of the damaged area: five bytes of cursor
  // movement and then a letter that changes a cell charge 6 to that letter's row.
  session->row_bytes_[static_cast<size_t>(row)] += session->uncharged_;
  session->uncharged_ = 0;
  return 1;
}

// Enter, Esc and Backspace go through libvterm's keys, so that the program receives what those
// keys send in the terminal's present mode; a newline is therefore sent as Enter, not as a line
// feed.
void TerminalSession::Type(std::string_view text) {
  for (char32_t c : CodePoints(text)) {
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

void TerminalSession::PressKey(VTermKey key, VTermModifier modifiers) { vterm_keyboard_key(vt_, key, modifiers); }

// Passes by libvterm's keyboard, yet the bytes count in typed_ like keys, so a later
// WaitForKeyWait also waits until they are read.
void TerminalSession::SendBytes(std::string_view bytes) { Deliver(bytes.data(), bytes.size()); }

void TerminalSession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  // The counts collected so far are dropped, since the rows they belonged to have changed.
  row_bytes_.assign(static_cast<size_t>(rows) + 1, 0);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // Must precede the ioctl, which makes the kernel send SIGWINCH. Done after it, the draining
  // could swallow the notice that answers the resize, and the next wait would run out of time.
  AwaitFreshNotice("the window was resized to " + std::to_string(rows) + " x " + std::to_string(columns));
  ioctl(master_, TIOCSWINSZ, &size);
}

void TerminalSession::Signal(int signal_number) {
  if (!Running()) return;
  // Before the kill for the same reason as in Resize: a notice the signal brings about must be
  // counted as a later one.
  AwaitFreshNotice("signal " + std::to_string(signal_number) + " was sent");
  if (pid_t group = ForegroundGroup(); group > 0)
    kill(-group, signal_number);
  else
    kill(pid_, signal_number);
}

void TerminalSession::HangUp() {
  if (master_ >= 0) close(master_);
  // Deliver, TtyModes and ForegroundGroup take -1 to mean that the terminal is gone. With
  // output_closed_ set, WaitForExit needs only the process to end.
  master_ = -1;
  output_closed_ = true;
}

bool TerminalSession::KeypadTransmit() {
  // The codes the terminal would send for Up and for the keypad's 0, caught
  // instead of being typed.
  std::string sent;
  vterm_output_set_callback(
      vt_, [](const char* bytes, size_t length, void* user) { static_cast<std::string*>(user)->append(bytes, length); },
      &sent);
  vterm_keyboard_key(vt_, VTERM_KEY_UP, VTERM_MOD_NONE);
  // In normal mode Up sends ESC [ A and the keypad's 0 sends a plain 0, so neither comparison
  // holds.
  const bool cursor_keys = sent == "\x1bOA";
  sent.clear();
  vterm_keyboard_key(vt_, VTERM_KEY_KP_0, VTERM_MOD_NONE);
  const bool keypad = sent == "\x1bOp";
  // Must be restored before returning: the callback in place points at a local string, and later
  // keys would go there instead of to the program.
  vterm_output_set_callback(vt_, &TerminalSession::OutputToChild, this);
  return cursor_keys || keypad;
}

std::string TerminalSession::TtyModes() const {
  termios modes{};
  if (master_ < 0 || tcgetattr(master_, &modes) != 0) return "(the terminal is gone)";
  return ModesText(modes);
}

bool TerminalSession::Stopped() const {
  if (!Running()) return false;
  char state = ProcessState(ProgramPid());
  // Linux shows t for a process stopped by a tracer and T for one stopped by a signal.
  return state == 'T' || state == 't';
}

void TerminalSession::Reap(bool block) {
  // The process can be collected only once; the exit status set below is what makes Running false
  // and later calls return here.
  if (!Running()) return;
  int status = 0;
  pid_t done;
  do {
    done = wait4(pid_, &status, block ? 0 : WNOHANG, &usage_);
  } while (done < 0 && errno == EINTR);
  // Without blocking, wait4 returns 0 while the process still runs, and nothing is recorded.
  if (done != pid_) return;
  exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (WIFSIGNALED(status)) killed_by_ = WTERMSIG(status);
  core_dumped_ = WIFSIGNALED(status) && WCOREDUMP(status);
}

void TerminalSession::Feed(const char* bytes, size_t length) {
  output_.append(bytes, length);
  if (!charge_rows_) {
    vterm_input_write(vt_, bytes, length);
    return;
  }
  // One byte at a time, so that a damage report charges exactly the bytes that led to it.
  for (size_t i = 0; i < length; ++i) {
    // Raised before the write, because OnDamage runs inside vterm_input_write and must find this
    // byte in the count.
    ++uncharged_;
    vterm_input_write(vt_, bytes + i, 1);
  }
}

size_t TerminalSession::Pump(milliseconds slice) {
  // Until neither has more: what the program wrote before a notice is read
  // with it. Polling the terminal also moves what the program wrote last into
  // what can be read, so a look that finds nothing has found all there was.
  size_t total = 0;
  // poll passes over a negative descriptor, so a closed side stays in the array as -1. With both
  // closed, the call merely sleeps for the slice.
  pollfd watched[2] = {{output_closed_ ? -1 : master_, POLLIN, 0}, {notices_fd_, POLLIN, 0}};
  int ready = poll(watched, 2, static_cast<int>(slice.count()));
  while (ready > 0) {
    // Any event counts, not POLLIN alone: a hang-up must lead to the read that reports the end.
    if (watched[0].revents != 0) {
      std::array<char, 65536> buffer;
      ssize_t got = read(master_, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {  // EIO once the program and its terminal are gone
        output_closed_ = true;
        watched[0].fd = -1;
      } else {
        Feed(buffer.data(), static_cast<size_t>(got));
        total += static_cast<size_t>(got);
      }
    }
    if (watched[1].revents != 0) {
      ReadNotices();
      // ReadNotices may have closed the pipe and set the member to -1; the array must follow, or
      // poll would go on watching a closed descriptor.
      watched[1].fd = notices_fd_;
    }
    watched[0].revents = watched[1].revents = 0;
    ready = poll(watched, 2, 0);
  }
  // Comes after the reading, also when nothing was read, so that each turn of a wait learns of the
  // program's end.
  Reap(false);
  return total;
}

void TerminalSession::ReadNotices() {
  char buffer[4096];
  const ssize_t got = read(notices_fd_, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return;
  if (got <= 0) {  // no one holds the pipe any more: no notice will come
    // Closed at once, because a pipe without writers is always ready and would keep Pump's loop
    // turning.
    close(notices_fd_);
    notices_fd_ = -1;
    return;
  }
  notice_text_.append(buffer, static_cast<size_t>(got));
  // Each line "READ ROWS COLUMNS".
  for (size_t end; (end = notice_text_.find('\n')) != std::string::npos; notice_text_.erase(0, end + 1)) {
    const std::string line = notice_text_.substr(0, end);
    KeyWaitNotice notice;
    unsigned long long read = 0;
    if (std::sscanf(line.c_str(), "%llu %d %d", &read, &notice.Rows, &notice.Columns) != 3) continue;
    notice.Read = read;
    notice_ = notice;
    ++notices_;
  }
}

void TerminalSession::AwaitFreshNotice(std::string what) {
  // Every notice sent so far is read now, so that none can pass for a later one.
  while (notices_fd_ >= 0) {
    pollfd waiting{notices_fd_, POLLIN, 0};
    if (poll(&waiting, 1, 0) <= 0) break;
    ReadNotices();
  }
  // The notices drained above still count in notices_ and the newest stays in notice_, but
  // AtKeyWait now asks for a number beyond this mark.
  notices_before_ = notices_;
  awaited_ = std::move(what);
}

bool TerminalSession::AtKeyWait() const {
  // All of it must hold at once. With 5 bytes typed and a notice that says 3, keys are still
  // queued; a notice with the old window size means the program has not yet taken the new one.
  return notice_ && notices_ > notices_before_ && notice_->Read >= typed_ && notice_->Rows == rows_ &&
         notice_->Columns == columns_;
}

// Tests the conditions in AtKeyWait's order, so the last branch can only be the window size. It is
// meant for the case where AtKeyWait is false; otherwise it would name two equal sizes.
std::string TerminalSession::NotAtKeyWait() const {
  std::string why;
  if (!notice_) {
    why = "it has not said that it waits for a key";
  } else if (notices_ <= notices_before_) {
    why = "it has not said that it waits for a key since " + awaited_;
  } else if (notice_->Read < typed_) {
    why = "it last said it waited for a key having read " + std::to_string(notice_->Read) + " of the " +
          std::to_string(typed_) + " bytes typed";
  } else {
    why = "it last waited for a key in a window of " + std::to_string(notice_->Rows) + " x " +
          std::to_string(notice_->Columns) + ", not " + std::to_string(rows_) + " x " + std::to_string(columns_);
  }
  if (Stopped()) why += " (it is stopped)";
  return why;
}

::testing::AssertionResult TerminalSession::Failure(const std::string& what) const {
  return ::testing::AssertionFailure() << what << "\n" << ScreenDump();
}

::testing::AssertionResult TerminalSession::WaitForKeyWait(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Takes in what is already there without waiting, so that a notice that has arrived succeeds
    // even with a timeout of zero.
    Pump(milliseconds(0));
    // Tested before AtKeyWait, so that a program that announced its wait and then ended counts as
    // a failure.
    if (!Running()) {
      WaitForExit(milliseconds(1000));  // its last output, for the message
      return Failure("the program ended with status " + std::to_string(*exit_status_) +
                     " instead of waiting for a key");
    }
    // It wrote everything before it told, and Pump has read all there was after the notice.
    if (AtKeyWait()) return ::testing::AssertionSuccess();
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left <= milliseconds::zero())
      return Failure("the program did not come to wait for a key within " + std::to_string(timeout.count()) +
                     " ms: " + NotAtKeyWait());
    // The smaller of the two, so that the last poll does not run past the deadline.
    Pump(std::min(kSlice, left));
  }
}

::testing::AssertionResult TerminalSession::WaitForText(int row, int column, std::string_view text,
                                                        milliseconds timeout) {
  ::testing::AssertionResult waited = WaitForKeyWait(timeout);
  if (!waited)
    return ::testing::AssertionFailure() << "waiting for \"" << text << "\" at row " << row << ", column " << column
                                         << ": " << waited.message();
  // Looked at once and not repeated: in its key wait the program has drawn everything, so a wrong
  // text will not be put right by waiting.
  return HasText(row, column, text);
}

::testing::AssertionResult TerminalSession::WaitForTexts(const std::vector<PlacedText>& texts, milliseconds timeout) {
  ::testing::AssertionResult waited = WaitForKeyWait(timeout);
  if (!waited) return waited;
  std::string wrong;
  for (const PlacedText& placed : texts) {
    // Every text is checked before failing, so that one message lists all the mismatches.
    std::string actual = TextAt(placed.Row, placed.Column, CodePoints(placed.Text).size());
    if (actual != placed.Text)
      wrong += "row " + std::to_string(placed.Row) + ", column " + std::to_string(placed.Column) + ": expected \"" +
               placed.Text + "\", found \"" + actual + "\"\n";
  }
  if (wrong.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << ScreenDump();
}

::testing::AssertionResult TerminalSession::WaitForTransientText(int row, int column, std::string_view text,
                                                                 milliseconds timeout) {
  const size_t length = CodePoints(text).size();
  // Does not go through WaitForKeyWait, because the message may be gone by the time the program
  // waits for a key.
  if (WaitFor([&] { return TextAt(row, column, length) == text; }, timeout)) return ::testing::AssertionSuccess();
  return Failure("\"" + std::string(text) + "\" never stood at row " + std::to_string(row) + ", column " +
                 std::to_string(column));
}

::testing::AssertionResult TerminalSession::WaitFor(const std::function<bool()>& condition, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Comes before the check for the program's end, so a condition that the final screen meets
    // still succeeds; WaitForExit depends on this order.
    if (condition()) return ::testing::AssertionSuccess();
    // Both are needed: after the process has ended, its last output may still be waiting in the
    // terminal.
    if (!Running() && output_closed_) return Failure("the program ended before the screen met the condition");
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left <= milliseconds::zero())
      return Failure("no screen met the condition within " + std::to_string(timeout.count()) + " ms");
    Pump(std::min(kSlice, left));
  }
}

::testing::AssertionResult TerminalSession::WaitForExit(milliseconds timeout) {
  if (WaitFor([&] { return !Running() && output_closed_; }, timeout)) return ::testing::AssertionSuccess();
  return Failure("the program did not end within " + std::to_string(timeout.count()) + " ms");
}

::testing::AssertionResult TerminalSession::HasText(int row, int column, std::string_view text, int dos_color,
                                                    int dos_background) const {
  // Counted in characters, not bytes: a two-byte letter fills one cell.
  const size_t length = CodePoints(text).size();
  std::string actual = TextAt(row, column, length);
  if (actual != text)
    return Failure("row " + std::to_string(row) + ", column " + std::to_string(column) + ": expected \"" +
                   std::string(text) + "\", found \"" + actual + "\"");
  for (size_t i = 0; i < length; ++i) {
    ScreenCell cell = Cell(row, column + static_cast<int>(i));
    // A blank shows its background alone.
    const bool blank = cell.Char == U' ' && !cell.Reverse;
    // A negative expectation is not checked. A colour outside the sixteen comes back as -1 and so
    // fails against any expected one.
    if ((dos_color >= 0 && !blank && cell.DosForeground() != dos_color) ||
        (dos_background >= 0 && cell.DosBackground() != dos_background))
      return Failure("row " + std::to_string(row) + ", column " + std::to_string(column + static_cast<int>(i)) +
                     ": colour " + std::to_string(cell.DosForeground()) + " on " +
                     std::to_string(cell.DosBackground()) + ", expected " + std::to_string(dos_color) + " on " +
                     std::to_string(dos_background));
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TerminalSession::RowIs(int row, std::string_view text) const {
  std::string expected(text);
  size_t length = CodePoints(text).size();
  // A text of 3 characters on 80 columns gets 77 blanks. One longer than the row is left as it is
  // and cannot match.
  if (length < static_cast<size_t>(columns_)) expected.append(static_cast<size_t>(columns_) - length, ' ');
  std::string actual = RowText(row);
  if (actual == expected) return ::testing::AssertionSuccess();
  return Failure("row " + std::to_string(row) + ": expected\n\"" + expected + "\"\nfound\n\"" + actual + "\"");
}

ScreenCell TerminalSession::Cell(int row, int column) const {
  ScreenCell out;
  // A place outside the screen reads as a blank cell in default colours instead of reaching
  // libvterm.
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return out;
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  // An empty cell holds 0 and reads as a space. Only the first code point is kept, without any
  // combining marks after it.
  out.Char = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.Foreground = ColorNumber(cell.fg);
  out.Background = ColorNumber(cell.bg);
  out.Bold = cell.attrs.bold != 0;
  out.Blink = cell.attrs.blink != 0;
  out.Reverse = cell.attrs.reverse != 0;
  return out;
}

std::vector<ScreenCell> TerminalSession::Screen() const {
  std::vector<ScreenCell> cells;
  cells.reserve(static_cast<size_t>(rows_ * columns_));
  for (int row = 1; row <= rows_; ++row)
    for (int column = 1; column <= columns_; ++column) cells.push_back(Cell(row, column));
  return cells;
}

std::string TerminalSession::TextAt(int row, int column, size_t length) const {
  std::string text;
  // Stops at the right edge: 5 characters asked for at column 78 of 80 give 3, so a comparison
  // with a longer text fails instead of running into the next row.
  for (size_t i = 0; i < length && column + static_cast<int>(i) <= columns_; ++i)
    AppendUtf8(text, Cell(row, column + static_cast<int>(i)).Char);
  return text;
}

std::string TerminalSession::RowText(int row) const { return TextAt(row, 1, static_cast<size_t>(columns_)); }

std::string TerminalSession::ScreenDump() const {
  std::string dump;
  for (int row = 1; row <= rows_; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    dump += label + RowText(row) + "|\n";
  }
  dump += "cursor at row " + std::to_string(CursorRow()) + ", column " + std::to_string(CursorColumn()) +
          (cursor_visible_ ? "" : ", hidden") + (alt_screen_ ? "; alternate screen" : "; normal screen") + "\n";
  return dump;
}

int TerminalSession::CursorRow() const {
  VTermPos pos{};
  // libvterm counts positions from 0, the session's callers from 1.
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int TerminalSession::CursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

std::vector<uint64_t> TerminalSession::TakeRowBytes() {
  // What is still uncharged has changed no cell, so it goes to the extra last entry. Clearing
  // everything afterwards makes each call report only the bytes since the one before.
  row_bytes_.back() += uncharged_;
  uncharged_ = 0;
  std::vector<uint64_t> taken = row_bytes_;
  std::fill(row_bytes_.begin(), row_bytes_.end(), 0);
  return taken;
}

}  // namespace quorven::terminal
