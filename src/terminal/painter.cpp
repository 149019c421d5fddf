// The painter: the cells the terminal shows kept beside the frame wanted, and
// for each change the fewest bytes the description allows: the cursor moved
// the shortest way, a change of look sent once from codes made once, blanks
// to the end of a line erased, line drawing through the alternate set.
#include "terminal/painter.h"

#include <term.h>

#include <algorithm>
#include <utility>

#include "console/cp437.h"
#include "terminal/terminal_codes.h"

namespace quorven {
namespace {

// A capability's string, or empty where the description has none.
std::string StringOf(const char* name) {
  const char* value = Capability(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool FlagOf(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

// A code as it goes to the terminal, its padding worked out.
void Send(std::string& out, const char* code) {
  if (code != nullptr && *code != '\0') out += WithPadding(code);
}
void Send(std::string& out, const std::string& code) { Send(out, code.c_str()); }

std::string Filled(const std::string& code, int a) {
  std::string out;
  if (!code.empty()) Send(out, tiparm(code.c_str(), a));
  return out;
}
std::string Filled(const std::string& code, int a, int b) {
  std::string out;
  if (!code.empty()) Send(out, tiparm(code.c_str(), a, b));
  return out;
}

// The look with its glyph left out: what a change of look has to set. On a
// monochrome terminal colours are not sent, so they do not count.
CellLook Pen(const CellLook& look, ColorMode mode) {
  CellLook pen;
  pen.Bold = look.Bold;
  pen.Blink = look.Blink;
  pen.Reverse = look.Reverse;
  if (mode != ColorMode::Monochrome) {
    pen.Foreground = look.Foreground;
    pen.Background = look.Background;
    pen.Pair = look.Pair;
  }
  return pen;
}

// What a clear leaves where the terminal's own colours show: a look no cell
// of a frame has, so that every cell is written over it.
CellLook TerminalDefault() {
  CellLook look;
  look.Pair = -1;
  return look;
}

}  // namespace

TerminalCapabilities ReadTerminalCapabilities(bool utf8) {
  TerminalCapabilities c;
  c.Utf8 = utf8;
  c.BackColorErase = FlagOf("bce");
  c.AutoMargins = FlagOf("am");
  c.EatNewlineGlitch = FlagOf("xenl");
  c.CursorAddress = StringOf("cup");
  c.ColumnAddress = StringOf("hpa");
  c.RowAddress = StringOf("vpa");
  c.CursorForward = StringOf("cuf");
  c.CursorLeft = StringOf("cub1");
  c.CarriageReturn = StringOf("cr");
  c.CursorDown = StringOf("cud1");
  c.ClearScreen = StringOf("clear");
  c.EraseToLineEnd = StringOf("el");
  c.EraseCharacters = StringOf("ech");
  c.Normal = StringOf("sgr0");
  c.Bold = StringOf("bold");
  c.Blink = StringOf("blink");
  c.Reverse = StringOf("rev");
  c.SetForeground = StringOf("setaf");
  c.SetBackground = StringOf("setab");
  if (c.SetForeground.empty() || c.SetBackground.empty()) {
    c.SetForeground = StringOf("setf");
    c.SetBackground = StringOf("setb");
    c.ColorsInDosOrder = true;
  }
  c.EnterAlternateCharset = StringOf("smacs");
  c.ExitAlternateCharset = StringOf("rmacs");
  c.AlternateCharsetMap = StringOf("acsc");
  c.CursorInvisible = StringOf("civis");
  c.CursorVisible = StringOf("cnorm");
  const int colors = tigetnum(const_cast<char*>("colors")), pairs = tigetnum(const_cast<char*>("pairs"));
  const bool colored = colors > 0 && pairs > 0 && !c.SetForeground.empty() && !c.SetBackground.empty();
  c.Mode = !colored                       ? ColorMode::Monochrome
           : colors >= 16 && pairs >= 128 ? ColorMode::Colors16
           : colors >= 8 && pairs >= 64   ? ColorMode::Colors8
                                          : ColorMode::Monochrome;
  return c;
}

Painter::Painter(TerminalCapabilities capabilities) : capabilities_(std::move(capabilities)) {
  for (size_t i = 0; i + 1 < capabilities_.AlternateCharsetMap.size(); i += 2)
    acs_[static_cast<unsigned char>(capabilities_.AlternateCharsetMap[i])] = capabilities_.AlternateCharsetMap[i + 1];
}

void Painter::Forget() { known_ = false; }

bool Painter::Same(const CellLook& shown, const CellLook& wanted) const {
  if (Pen(shown, capabilities_.Mode) != Pen(wanted, capabilities_.Mode)) return false;
  return capabilities_.Utf8 ? shown.Glyph == wanted.Glyph
                            : shown.Narrow.Ascii == wanted.Narrow.Ascii && AcsOf(shown) == AcsOf(wanted);
}

char Painter::AcsOf(const CellLook& look) const {
  if (capabilities_.Utf8 || look.Narrow.Acs == 0 || capabilities_.EnterAlternateCharset.empty()) return 0;
  return acs_[static_cast<unsigned char>(look.Narrow.Acs)];
}

const std::string& Painter::LookCode(const CellLook& pen) {
  for (const auto& [look, code] : look_codes_)
    if (look == pen) return code;
  const TerminalCapabilities& c = capabilities_;
  std::string code;
  Send(code, c.Normal);
  if (c.Mode != ColorMode::Monochrome && pen.Pair >= 0) {
    code += ColorCode(c.SetForeground, foreground_codes_, pen.Foreground);
    code += ColorCode(c.SetBackground, background_codes_, pen.Background);
  }
  if (pen.Bold) Send(code, c.Bold);
  if (pen.Blink) Send(code, c.Blink);
  if (pen.Reverse) Send(code, c.Reverse);
  look_codes_.emplace_back(pen, std::move(code));
  return look_codes_.back().second;
}

void Painter::SetPen(std::string& out, const CellLook& pen) {
  if (pen_known_ && pen == pen_) return;
  const TerminalCapabilities& c = capabilities_;
  // Only sgr0 turns an attribute off or brings the default colours back:
  // then the look is set whole; else only what changes.
  const bool reset = !pen_known_ || pen_.Pair < 0 || pen.Pair < 0 || (pen_.Bold && !pen.Bold) ||
                     (pen_.Blink && !pen.Blink) || (pen_.Reverse && !pen.Reverse);
  if (reset) {
    out += LookCode(pen);
    // sgr0 leaves the alternate set on many terminals, not on all: it is sent again when needed.
    alternate_ = false;
  } else {
    if (c.Mode != ColorMode::Monochrome && pen.Foreground != pen_.Foreground)
      out += ColorCode(c.SetForeground, foreground_codes_, pen.Foreground);
    if (c.Mode != ColorMode::Monochrome && pen.Background != pen_.Background)
      out += ColorCode(c.SetBackground, background_codes_, pen.Background);
    if (pen.Bold && !pen_.Bold) Send(out, c.Bold);
    if (pen.Blink && !pen_.Blink) Send(out, c.Blink);
    if (pen.Reverse && !pen_.Reverse) Send(out, c.Reverse);
  }
  pen_ = pen;
  pen_known_ = true;
}

const std::string& Painter::ColorCode(const std::string& code, std::array<std::string, 16>& made, int color) {
  std::string& kept = made[static_cast<size_t>(color & 15)];
  if (kept.empty()) kept = Filled(code, capabilities_.ColorsInDosOrder ? DosColor(color) : color);
  return kept;
}

void Painter::SetAlternate(std::string& out, bool on) {
  if (on == alternate_) return;
  Send(out, on ? capabilities_.EnterAlternateCharset : capabilities_.ExitAlternateCharset);
  alternate_ = on;
}

// The cheapest way from where the cursor stands to (row, column).
void Painter::MoveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  const TerminalCapabilities& c = capabilities_;
  std::string best = Filled(c.CursorAddress, row, column);
  auto consider = [&best](std::string way) {
    if (!way.empty() && way.size() < best.size()) best = std::move(way);
  };
  if (row_ >= 0 && column_ >= 0) {
    if (row == row_) {
      if (column > column_) {
        consider(Filled(c.CursorForward, column - column_));
        consider(Rewritten(row, column_, column));
      }
      consider(Filled(c.ColumnAddress, column));
      if (column < column_ && column_ - column <= 4 && !c.CursorLeft.empty()) {
        std::string way;
        for (int step = column; step < column_; ++step) Send(way, c.CursorLeft);
        consider(way);
      }
      if (!c.CarriageReturn.empty()) {
        std::string way;
        Send(way, c.CarriageReturn);
        if (column > 0) {
          const std::string forward = Filled(c.CursorForward, column);
          const std::string rewrite = Rewritten(row, 0, column);
          const std::string& step =
              rewrite.empty() || (!forward.empty() && forward.size() < rewrite.size()) ? forward : rewrite;
          if (!step.empty()) consider(way + step);
        } else {
          consider(way);
        }
      }
    } else if (column == column_) {
      consider(Filled(c.RowAddress, row));
    }
    if (row == row_ + 1 && column == 0 && !c.CarriageReturn.empty() && c.CursorDown == "\n") {
      std::string way;
      Send(way, c.CarriageReturn);
      way += '\n';
      consider(way);
    }
  }
  out += best;
  row_ = row;
  column_ = column;
}

// The cells from `from` to `to` of a row written again, when the terminal
// already shows them as the pen would write them: empty when they cannot be.
std::string Painter::Rewritten(int row, int from, int to) const {
  if (!pen_known_ || to - from > 8) return {};
  std::string out;
  for (int column = from; column < to; ++column) {
    const CellLook& look = shown_[static_cast<size_t>(row * columns_ + column)];
    if (AcsOf(look) != 0 || alternate_ || Pen(look, capabilities_.Mode) != pen_) return {};
    if (capabilities_.Utf8)
      AppendUtf8(out, look.Glyph);
    else
      out += look.Narrow.Ascii;
  }
  return out;
}

void Painter::Write(std::string& out, int row, int column, const CellLook& look) {
  MoveTo(out, row, column);
  SetPen(out, Pen(look, capabilities_.Mode));
  if (const char acs = AcsOf(look)) {
    SetAlternate(out, true);
    out += acs;
  } else {
    SetAlternate(out, false);
    if (capabilities_.Utf8)
      AppendUtf8(out, look.Glyph);
    else
      out += look.Narrow.Ascii;
  }
  shown_[static_cast<size_t>(row * columns_ + column)] = look;
  // Past the last column the cursor waits or wraps as the terminal does: its place is not known.
  if (++column_ >= columns_) row_ = column_ = -1;
}

std::string Painter::Paint(const Frame& frame) {
  const TerminalCapabilities& c = capabilities_;
  std::string out;
  if (!known_ || frame.Lines != lines_ || frame.Columns != columns_) {
    lines_ = frame.Lines;
    columns_ = frame.Columns;
    // A clear fills the screen with the pen's background where the terminal
    // erases so (bce): with the look of the console's own blanks it leaves
    // every blank as the frame has it; elsewhere with the terminal's own.
    CellLook cleared;  // on a monochrome terminal the normal look, as sgr0 leaves it
    if (c.Mode != ColorMode::Monochrome) cleared = c.BackColorErase ? LookOf(Cell{}, c.Mode) : TerminalDefault();
    shown_.assign(static_cast<size_t>(lines_) * static_cast<size_t>(columns_), cleared);
    Send(out, c.ExitAlternateCharset);
    pen_known_ = false;
    SetPen(out, Pen(cleared, c.Mode));
    Send(out, c.ClearScreen);
    alternate_ = false;
    row_ = column_ = 0;
    cursor_shown_known_ = false;
    known_ = true;
  }
  const ColorMode mode = c.Mode;
  for (int row = 0; row < lines_; ++row) {
    const size_t start = static_cast<size_t>(row * columns_);
    // The last column of the bottom row scrolls a terminal that wraps at once.
    const int last = row == lines_ - 1 && c.AutoMargins && !c.EatNewlineGlitch ? columns_ - 1 : columns_;
    // Where the row ends in blanks of one look, which an erase can give.
    const CellLook& end_look = frame.Cells[start + static_cast<size_t>(columns_ - 1)];
    const CellLook end_pen = Pen(end_look, mode);
    const bool erasable = end_look.Glyph == U' ' && !end_pen.Bold && !end_pen.Blink && !end_pen.Reverse &&
                          (mode == ColorMode::Monochrome || c.BackColorErase) && !c.EraseToLineEnd.empty() &&
                          last == columns_;
    int blank_from = columns_;
    while (erasable && blank_from > 0) {
      const CellLook& look = frame.Cells[start + static_cast<size_t>(blank_from - 1)];
      if (look.Glyph != U' ' || Pen(look, mode) != end_pen) break;
      --blank_from;
    }
    for (int column = 0; column < last; ++column) {
      const CellLook& wanted = frame.Cells[start + static_cast<size_t>(column)];
      if (Same(shown_[start + static_cast<size_t>(column)], wanted)) continue;
      if (column >= blank_from) {
        // Erased from here to the end, when that is shorter than writing what changed.
        int changed = 0;
        for (int rest = column; rest < columns_; ++rest)
          if (!Same(shown_[start + static_cast<size_t>(rest)], frame.Cells[start + static_cast<size_t>(rest)]))
            ++changed;
        std::string erase;
        if (!(pen_known_ && pen_ == end_pen)) erase += LookCode(end_pen);
        Send(erase, c.EraseToLineEnd);
        if (static_cast<int>(erase.size()) < changed) {
          MoveTo(out, row, column);
          SetAlternate(out, false);
          SetPen(out, end_pen);
          Send(out, c.EraseToLineEnd);
          for (int rest = column; rest < columns_; ++rest)
            shown_[start + static_cast<size_t>(rest)] = frame.Cells[start + static_cast<size_t>(rest)];
          break;
        }
      }
      Write(out, row, column, wanted);
    }
  }
  SetAlternate(out, false);
  MoveTo(out, frame.CursorRow, frame.CursorColumn);
  if (!cursor_shown_known_ || cursor_shown_ != frame.CursorShown) {
    Send(out, frame.CursorShown ? c.CursorVisible : c.CursorInvisible);
    cursor_shown_ = frame.CursorShown;
    cursor_shown_known_ = true;
  }
  return out;
}

}  // namespace quorven
