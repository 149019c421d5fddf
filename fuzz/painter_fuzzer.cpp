// Fuzzes the painter with console frames one after another: libvterm, fed the
// painter's bytes, shows every cell of each frame as the frame has it, and the
// cursor where the frame puts it.
//
// Input: a byte that chooses the terminal (xterm-256color, vt100, linux) and
// the locale (bit 2: not UTF-8), then changes to the console, each an op byte
// and its arguments; a frame is painted at each "paint" op and at the end.
#include <fcntl.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "terminal/cell_look.h"
#include "terminal/painter.h"

// After the rest: it defines a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace {

using quorven::CellLook;
using quorven::ColorMode;
using quorven::Frame;
using quorven::Painter;
using quorven::TerminalCapabilities;

constexpr int kLines = 25;
constexpr int kColumns = 80;

void Check(bool condition, const char* what, long value) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s (value %ld)\n", what, value);
    std::abort();
  }
}

// One terminal type: its description loaded once, its capabilities in both
// locales, and what libvterm shows for each line-drawing letter its acsc maps.
struct TerminalType {
  TERMINAL* Description = nullptr;
  TerminalCapabilities Narrow, Wide;
  std::string EnableAlternateCharset;  // enacs
  std::array<uint32_t, 128> LineDrawing{};
};

std::array<TerminalType, 3> LoadTypes() {
  std::array<TerminalType, 3> types;
  const char* names[] = {"xterm-256color", "vt100", "linux"};
  const int null = open("/dev/null", O_WRONLY);
  for (size_t at = 0; at < types.size(); ++at) {
    int error = 0;
    Check(setupterm(names[at], null, &error) == OK, "the terminal type is installed", static_cast<long>(at));
    TerminalType& type = types[at];
    type.Description = cur_term;
    type.Wide = quorven::ReadTerminalCapabilities(true);
    type.Narrow = quorven::ReadTerminalCapabilities(false);
    // enacs, which the terminal's output sends as it takes the terminal, before any painting.
    char* enacs = tigetstr(const_cast<char*>("enacs"));
    if (enacs != nullptr && enacs != reinterpret_cast<char*>(-1)) type.EnableAlternateCharset = enacs;
    const std::string& map = type.Narrow.AlternateCharsetMap;
    for (size_t pair = 0; pair + 1 < map.size(); pair += 2) {
      VTerm* vt = vterm_new(1, 4);
      vterm_set_utf8(vt, 0);
      VTermScreen* screen = vterm_obtain_screen(vt);
      vterm_screen_reset(screen, 1);
      const std::string bytes = type.EnableAlternateCharset + type.Narrow.EnterAlternateCharset + map[pair + 1];
      vterm_input_write(vt, bytes.data(), bytes.size());
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{0, 0}, &cell);
      type.LineDrawing[static_cast<unsigned char>(map[pair]) & 127] = cell.chars[0];
      vterm_free(vt);
    }
  }
  close(null);
  return types;
}

// The cursor's visibility as the terminal was told it.
int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean != 0;
  return 1;
}

int Color(const VTermColor& color, int fallback) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&color) || VTERM_COLOR_IS_DEFAULT_BG(&color)) return fallback;
  if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
  return -1;
}

// Every cell as the frame has it, in what shows: a blank's foreground, bold
// and blink do not show.
void CheckScreen(VTerm* vt, VTermScreen* screen, const Frame& frame, const TerminalCapabilities& caps,
                 const TerminalType& type, bool shows_cursor) {
  for (int row = 0; row < kLines; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const CellLook& look = frame.Cells[static_cast<size_t>(row * kColumns + column)];
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      const long where = row * 100 + column;
      uint32_t glyph = look.Glyph;
      if (!caps.Utf8) {
        const uint32_t drawn = look.Narrow.Acs != 0 ? type.LineDrawing[static_cast<unsigned char>(look.Narrow.Acs)] : 0;
        glyph = drawn != 0 ? drawn : static_cast<unsigned char>(look.Narrow.Ascii);
      }
      const uint32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
      Check(shown == glyph, "the glyph", where);
      Check((cell.attrs.reverse != 0) == look.Reverse, "reverse", where);
      const bool blank = glyph == U' ' && !look.Reverse;
      if (!blank) {
        Check((cell.attrs.blink != 0) == look.Blink, "blink", where);
        Check((cell.attrs.bold != 0) == look.Bold, "bold", where);
      }
      if (caps.Mode == ColorMode::Monochrome) continue;
      int background = Color(cell.bg, 0);
      Check(background == look.Background, "the background", where);
      if (blank) continue;
      int foreground = Color(cell.fg, 7);
      // The 8-colour terminal brightens bold text itself; libvterm does not.
      if (caps.Mode == ColorMode::Colors8 && cell.attrs.bold && foreground < 8) foreground += 8;
      const int expected = look.Foreground + (caps.Mode == ColorMode::Colors8 && look.Bold ? 8 : 0);
      Check(foreground == expected, "the foreground", where);
    }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
  Check(cursor.row == frame.CursorRow && cursor.col == frame.CursorColumn, "the cursor's place",
        cursor.row * 100 + cursor.col);
  // A terminal that cannot hide its cursor shows it.
  Check(shows_cursor == (frame.CursorShown || caps.CursorInvisible.empty()), "the cursor's visibility",
        frame.CursorShown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::array<TerminalType, 3> types = LoadTypes();
  if (size < 1) return 0;
  const TerminalType& type = types[data[0] % 3];
  const TerminalCapabilities& caps = (data[0] & 4) != 0 ? type.Narrow : type.Wide;
  set_curterm(type.Description);  // the padding is worked out for this type

  VTerm* vt = vterm_new(kLines, kColumns);
  vterm_set_utf8(vt, caps.Utf8 ? 1 : 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  bool shows_cursor = true;
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks with{};
    with.settermprop = SetTermProp;
    return with;
  }();
  vterm_screen_set_callbacks(screen, &callbacks, &shows_cursor);
  vterm_screen_reset(screen, 1);
  // As the terminal output does when it takes the terminal over, in either locale.
  vterm_input_write(vt, type.EnableAlternateCharset.data(), type.EnableAlternateCharset.size());

  Painter painter(caps);
  std::array<quorven::Cell, kLines * kColumns> console{};
  Frame frame;
  frame.Lines = kLines;
  frame.Columns = kColumns;
  size_t at = 1;
  auto next = [&]() -> unsigned { return at < size ? data[at++] : 0; };
  auto paint = [&] {
    frame.Cells.clear();
    for (const quorven::Cell& cell : console) frame.Cells.push_back(quorven::LookOf(cell, caps.Mode));
    const std::string bytes = painter.Paint(frame);
    vterm_input_write(vt, bytes.data(), bytes.size());
    CheckScreen(vt, screen, frame, caps, type, shows_cursor);
  };
  auto colors = [](unsigned attribute, quorven::Cell& cell) {
    cell.TextColor = static_cast<unsigned char>(attribute & 31);
    cell.Background = static_cast<unsigned char>((attribute >> 5) & 7);
  };
  for (int ops = 0; at < size && ops < 200; ++ops) {
    switch (next() % 6) {
      case 0: {  // one cell
        quorven::Cell& cell = console[(next() % kLines) * kColumns + next() % kColumns];
        cell.Char = static_cast<unsigned char>(next());
        colors(next(), cell);
        break;
      }
      case 1: {  // a box filled with one cell
        const unsigned top = next() % kLines, left = next() % kColumns;
        const unsigned height = 1 + next() % kLines, width = 1 + next() % kColumns;
        quorven::Cell fill;
        fill.Char = static_cast<unsigned char>(next());
        colors(next(), fill);
        for (unsigned row = top; row < kLines && row < top + height; ++row)
          for (unsigned column = left; column < kColumns && column < left + width; ++column)
            console[row * kColumns + column] = fill;
        break;
      }
      case 2: {  // a text along a row
        const unsigned start = (next() % kLines) * kColumns + next() % kColumns;
        const unsigned length = next() % 40;
        const unsigned attribute = next();
        for (unsigned offset = 0; offset < length && start + offset < console.size(); ++offset) {
          console[start + offset].Char = static_cast<unsigned char>(next());
          colors(attribute, console[start + offset]);
        }
        break;
      }
      case 3:  // the cursor
        frame.CursorRow = static_cast<int>(next() % kLines);
        frame.CursorColumn = static_cast<int>(next() % kColumns);
        frame.CursorShown = next() % 2 == 0;
        break;
      case 4:
        paint();
        break;
      case 5:  // someone else wrote to the terminal
        if (next() % 4 == 0) {
          const char other[] = "\x1b[m\x1b[2J\x1b[5;5Hnoise\x1b[31m";
          vterm_input_write(vt, other, sizeof other - 1);
          painter.Forget();
        }
        break;
    }
  }
  paint();
  vterm_free(vt);
  return 0;
}
