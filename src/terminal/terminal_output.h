// The only writer to the terminal: the painter bringing it up to the console
// model or the small-window notice, the bell, the terminal given back for a
// stop and at the end with the last screen left for the shell, and the bytes a
// crash sends to give it back.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <termios.h>

#include "console/console.h"
#include "console/cp437.h"
#include "console/glyph_fallback.h"
#include "terminal/cell_look.h"
#include "terminal/painter.h"

namespace quorven {

// A notice for a terminal too small for the console: the size it needs, the
// size it has, and the way out for a user who cannot enlarge it.
std::string SmallWindowNotice(int lines, int columns);

// The codes that give the terminal back (see ReleaseCodes), made while the
// output holds it and kept in place for a crash handler to send: copying them and
// Send make no allocation and call nothing a signal handler may not.
class ReleaseBytes {
 public:
  ReleaseBytes() = default;  // none
  // At most kCapacity bytes of the codes; the rest is left out.
  explicit ReleaseBytes(std::string_view codes);

  std::string_view View() const { return {bytes_.data(), length_}; }
  // Writes them all to the terminal, with write alone.
  void Send() const noexcept;

  static constexpr size_t kCapacity = 512;

 private:
  std::array<char, kCapacity> bytes_{};
  size_t length_ = 0;
};

// The look of each cell's colours, made once for a colour mode, so that
// framing a cell takes its colours' entry and its glyph instead of working the
// look out again: for every cell the same as LookOf.
class ColorLooks {
 public:
  explicit ColorLooks(ColorMode mode);
  CellLook Of(const Cell& cell) const {
    CellLook look;
    Put(look, cell);
    return look;
  }
  // The same, made in place.
  void Put(CellLook& look, const Cell& cell) const {
    const size_t entry = Entry(cell);
    look = look_[entry];
    if (glyph_shown_[entry]) {
      look.Glyph = glyphs_[cell.Char];
      look.Narrow = narrow_glyphs_[cell.Char];
    }
  }

 private:
  static size_t Entry(const Cell& cell) { return static_cast<size_t>(cell.TextColor) * 8 + (cell.Background & 7); }
  // By the text colour as the cell holds it, times 8, plus the background
  // (0-7): every pair of colours a cell can hold, found without arithmetic.
  std::array<CellLook, 256 * 8> look_;
  std::array<bool, 256 * 8> glyph_shown_{};  // false: the colours hide the glyph, the entry's blank stands
  std::array<char32_t, 256> glyphs_{};       // each character's glyph, and the same outside UTF-8
  std::array<NarrowGlyph, 256> narrow_glyphs_{};
};

class TerminalOutput {
 public:
  // Takes the terminal over: the alternate screen, keys unbuffered, no echo,
  // no flow control, the keypad in its mode; sets the colours up and clears
  // the screen. Without utf8, glyphs beyond ASCII are shown as line drawing or
  // ASCII stand-ins. The terminal's description must be loaded (see
  // CheckTerminalType).
  explicit TerminalOutput(bool utf8);
  // Gives the terminal back (see Close).
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // The console drawn from now on; it must outlive its use here.
  void Show(const Console& console) { console_ = &console; }

  // Brings the terminal up to date: the console and its cursor, or the notice
  // while the window is too small.
  void Draw();
  // Asks the terminal its size and draws everything afresh for it: after a
  // change of size the terminal's own picture of the screen cannot be trusted.
  void Resized();
  // True while the notice stands in for the console.
  bool NoticeShown() const { return notice_size_.has_value(); }
  // The window's size as last asked.
  int Lines() const;
  int Columns() const;

  void Bell();

  // Gives the terminal back as at the end, for the shell while the process is stopped.
  void Suspend();
  // Takes the terminal again after a stop, by Suspend or by other means, on a
  // blank screen at the window's size now, and draws everything afresh.
  void Resume();

  // Gives the terminal back. With leave_last_screen, the console is drawn once
  // more on the normal screen with the cursor where it stands, so the shell
  // goes on below the last message. Does nothing the second time.
  void Close(bool leave_last_screen);

  // The codes that give the terminal back, for a crash.
  const ReleaseBytes& Release() const { return release_; }

 private:
  // Takes the terminal: the program's modes, the alternate screen, the keypad
  // in its mode.
  void Take();
  // Gives it back as it was found, the cursor at the bottom left.
  void GiveBack();
  void DrawNotice();
  // Into the frame: the console's cells changed since framed_version_, or all without it.
  void FrameConsole();
  // Every row of the frame given a new stamp: its cells were all set again.
  void Restamp();
  // Sends the frame as the painter has it, in one write.
  void Paint();
  // The window's size, asked afresh, into the frame.
  void AskSize();
  // Draws everything afresh at the window's size.
  void Redraw();
  // The console in the terminal's own codes for a window of the size given,
  // to be left standing once the terminal is given back; empty without a console.
  std::string LastScreen(int lines, int columns) const;

  bool open_ = true;          // until Close
  bool held_ = false;         // the terminal in the program's modes, until given back
  bool modes_known_ = false;  // the output is a terminal whose modes could be read
  termios shell_modes_{};
  termios program_modes_{};
  ReleaseBytes release_;
  const Console* console_ = nullptr;
  ColorMode mode_ = ColorMode::Monochrome;
  bool utf8_ = true;
  std::optional<Painter> painter_;
  Frame frame_;                                     // the window as it is to be shown
  uint64_t stamp_ = 0;                              // the last stamp given a row of the frame
  std::optional<unsigned long> framed_version_;     // the console version in frame_; none: unknown
  std::optional<std::pair<int, int>> notice_size_;  // set while the notice is in frame_
  // The console's cells as they were framed, while framed_version_ is known.
  std::array<Cell, kRows * kColumns> framed_cells_{};
  ColorLooks color_looks_{ColorMode::Monochrome};
};

}  // namespace quorven
