// Everything sent to the terminal: the frame of the window, the console's
// cells changed since the last update copied into it and the painter sending
// only what changed in one write, the small-window notice word by word, the
// bell, the last screen and the release codes; and the terminal's modes, set
// and given back here.
#include "terminal/terminal_output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include "console/cp437.h"
#include "console/glyph_fallback.h"
#include "terminal/terminal_codes.h"

namespace quorven {
namespace {

// All of the bytes, whatever the terminal takes at a time: a write cut short
// goes on, one cut by a signal again, and a terminal that would block is
// waited for. One that has gone takes nothing more.
void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{STDOUT_FILENO, POLLOUT, 0};
      if (poll(&ready, 1, -1) < 0 && errno != EINTR) return;
    } else {
      return;
    }
  }
}

// The program's modes from the shell's: keys as typed, unbuffered, without
// echo, Enter as the CR it sends, Ctrl-C and Ctrl-Z still signals. Ctrl-S and
// Ctrl-Q come through as keys instead of stopping and starting the output: a
// DOS program never had flow control, and output stopped by habit would hold
// the program in its next write, out of reach of signals. A line feed sent
// moves the cursor down alone, as the description's codes take it.
termios ProgramModes(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  modes.c_lflag |= ISIG;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON | IXOFF);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void SetModes(const termios& modes) {
  while (tcsetattr(STDOUT_FILENO, TCSADRAIN, &modes) != 0 && errno == EINTR) {
  }
}

// The window's size as the terminal tells it, or as its description gives it.
std::pair<int, int> WindowSize() {
  winsize size{};
  if ((ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) &&
      size.ws_row > 0 && size.ws_col > 0)
    return {size.ws_row, size.ws_col};
  const int lines = NumberCapability("lines");
  const int columns = NumberCapability("cols");
  return {lines > 0 ? lines : 24, columns > 0 ? columns : 80};
}

// What stands beside the console and behind the notice: blank, in the
// terminal's normal look, black where it has colour.
const CellLook kBlank{};

}  // namespace

ColorLooks::ColorLooks(ColorMode mode) {
  // A cell's look is its colours' look with its own glyph, unless its colours
  // hide it (text in its own background without colour): then the blank one
  // the colours give whatever the character.
  // A text colour past 31 blinks in its low four bits' colour, as 16-31 do.
  for (size_t entry = 0; entry < look_.size(); ++entry) {
    const size_t color = entry / 8;
    if (color >= 32) {
      look_[entry] = look_[(16 + color % 16) * 8 + entry % 8];
      glyph_shown_[entry] = glyph_shown_[(16 + color % 16) * 8 + entry % 8];
      continue;
    }
    const Cell cell{'A', static_cast<unsigned char>(color), static_cast<unsigned char>(entry % 8)};
    look_[entry] = LookOf(cell, mode);
    glyph_shown_[entry] = look_[entry].Glyph == Cp437Glyph('A');
  }
  for (size_t code = 0; code < glyphs_.size(); ++code) {
    glyphs_[code] = Cp437Glyph(static_cast<unsigned char>(code));
    narrow_glyphs_[code] = NarrowGlyphOf(static_cast<unsigned char>(code));
  }
}

std::string SmallWindowNotice(int lines, int columns) {
  return "QUORVEN needs a window of " + std::to_string(kColumns) + " x " + std::to_string(kRows) + "; this one is " +
         std::to_string(columns) + " x " + std::to_string(lines) + ". Ctrl-C quits.";
}

ReleaseBytes::ReleaseBytes(std::string_view codes) : length_(std::min(codes.size(), kCapacity)) {
  std::copy_n(codes.data(), length_, bytes_.data());
}

// Only write, which is safe in a signal handler.
void ReleaseBytes::Send() const noexcept {
  for (size_t sent = 0; sent < length_;) {
    const ssize_t count = write(STDOUT_FILENO, bytes_.data() + sent, length_ - sent);
    if (count > 0)
      sent += static_cast<size_t>(count);
    else if (count < 0 && errno == EINTR)
      continue;
    else
      break;
  }
}

TerminalOutput::TerminalOutput(bool utf8) : utf8_(utf8) {
  // Output to something that is no terminal has no modes to set.
  modes_known_ = tcgetattr(STDOUT_FILENO, &shell_modes_) == 0;
  program_modes_ = ProgramModes(shell_modes_);
  TerminalCapabilities capabilities = ReadTerminalCapabilities(utf8);
  mode_ = capabilities.Mode;
  color_looks_ = ColorLooks(mode_);
  painter_.emplace(std::move(capabilities));
  release_ = ReleaseBytes(ReleaseCodes());
  Take();
  AskSize();
}

TerminalOutput::~TerminalOutput() { Close(false); }

void TerminalOutput::Take() {
  if (modes_known_) SetModes(program_modes_);
  held_ = true;
  // The line drawing made ready where the terminal must be told (a second
  // character set, switched to by smacs), and the keypad in the mode whose
  // key strings the description lists.
  WriteAll(SentCapability("smcup") + SentCapability("enacs") + SentCapability("smkx"));
  painter_->Forget();
}

void TerminalOutput::GiveBack() {
  if (!held_) return;
  // The cursor at the bottom left, where the shell goes on below a screen
  // that stays where there is no alternate one: the move alone, not every
  // code of the last screen.
  std::string out;
  out += MoveCode(frame_.Lines, 1);
  out += release_.View();
  WriteAll(out);
  if (modes_known_) SetModes(shell_modes_);
  held_ = false;
}

void TerminalOutput::Close(bool leave_last_screen) {
  if (!open_) return;
  open_ = false;
  GiveBack();
  if (leave_last_screen) WriteAll(LastScreen(frame_.Lines, frame_.Columns));
}

int TerminalOutput::Lines() const { return frame_.Lines; }
int TerminalOutput::Columns() const { return frame_.Columns; }

void TerminalOutput::Bell() {
  const std::string bell = SentCapability("bel");
  WriteAll(bell.empty() ? std::string("\a") : bell);
}

void TerminalOutput::Suspend() { GiveBack(); }

void TerminalOutput::Resume() {
  // Stopped by other means, the terminal is as the shell left it: its modes,
  // the alternate screen and the keypad are set again, and what it shows is
  // unknown.
  GiveBack();
  Take();
  AskSize();
  Redraw();
}

void TerminalOutput::AskSize() {
  const auto [lines, columns] = WindowSize();
  if (lines == frame_.Lines && columns == frame_.Columns) return;
  frame_.Lines = lines;
  frame_.Columns = columns;
  frame_.Cells.assign(static_cast<size_t>(lines) * static_cast<size_t>(columns), kBlank);
  frame_.RowStamps.assign(static_cast<size_t>(lines), 0);
  Restamp();
  framed_version_.reset();
  notice_size_.reset();
}

void TerminalOutput::Restamp() {
  for (uint64_t& stamp : frame_.RowStamps) stamp = ++stamp_;
}

void TerminalOutput::FrameConsole() {
  // A row that has not changed since it was framed is left as it is, and so is
  // a cell of a changed row that holds what it held then: a typed character is
  // one cell, not its row, and a new screen mostly blanks over blanks.
  const bool known = framed_version_.has_value();
  const size_t columns = static_cast<size_t>(frame_.Columns);
  for (int r = 1; r <= kRows; ++r) {
    if (known && console_->RowVersion(r) <= *framed_version_) continue;
    Cell* framed = framed_cells_.data() + static_cast<size_t>(r - 1) * kColumns;
    const Cell* cells = &console_->At(r, 1);
    // A row written again as it was (a screen cleared and drawn anew) keeps its stamp.
    if (known && std::equal(cells, cells + kColumns, framed)) continue;
    frame_.RowStamps[static_cast<size_t>(r - 1)] = ++stamp_;
    CellLook* row = frame_.Cells.data() + static_cast<size_t>(r - 1) * columns;
    for (size_t c = 0; c < static_cast<size_t>(kColumns); ++c) {
      const Cell cell = cells[c];
      if (known && cell == framed[c]) continue;
      framed[c] = cell;
      color_looks_.Put(row[c], cell);
    }
  }
  framed_version_ = console_->Version();
}

void TerminalOutput::Paint() { WriteAll(painter_->Paint(frame_)); }

void TerminalOutput::DrawNotice() {
  const std::pair<int, int> size{frame_.Lines, frame_.Columns};
  if (notice_size_ != size) {
    std::fill(frame_.Cells.begin(), frame_.Cells.end(), kBlank);
    Restamp();
    framed_version_.reset();
    // Word by word, within the window, never into its last column.
    const int width = std::max(1, frame_.Columns - 1);
    const std::string text = SmallWindowNotice(frame_.Lines, frame_.Columns);
    std::string line;
    int y = 0;
    auto flush = [&] {
      if (y < frame_.Lines) {
        const int length = std::min(static_cast<int>(line.size()), width);
        for (int x = 0; x < length; ++x) {
          CellLook& cell =
              frame_.Cells[static_cast<size_t>(y) * static_cast<size_t>(frame_.Columns) + static_cast<size_t>(x)];
          cell.Glyph = static_cast<unsigned char>(line[static_cast<size_t>(x)]);
          cell.Narrow = {0, line[static_cast<size_t>(x)]};
        }
      }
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
    frame_.CursorRow = 0;
    frame_.CursorColumn = 0;
    frame_.CursorShown = false;
  }
  Paint();
}

void TerminalOutput::Draw() {
  if (console_ == nullptr || !held_) return;
  if (frame_.Lines < kRows || frame_.Columns < kColumns) {
    DrawNotice();
    return;
  }
  if (notice_size_) {
    notice_size_.reset();
    std::fill(frame_.Cells.begin(), frame_.Cells.end(), kBlank);
    Restamp();
    framed_version_.reset();
  }
  if (framed_version_ != console_->Version()) FrameConsole();
  frame_.CursorRow = console_->CursorRow() - 1;
  frame_.CursorColumn = console_->CursorColumn() - 1;
  frame_.CursorShown = true;
  Paint();
}

void TerminalOutput::Resized() {
  AskSize();
  Redraw();
}

void TerminalOutput::Redraw() {
  // After a change of size the terminal's own picture of the screen cannot be trusted.
  painter_->Forget();
  notice_size_.reset();
  Draw();
}

std::string TerminalOutput::LastScreen(int lines, int columns) const {
  if (console_ == nullptr) return {};
  return LastScreenText(*console_, mode_, lines, columns, utf8_, CurrentTerminalCodes());
}

}  // namespace quorven
