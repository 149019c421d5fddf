// The painter: the cells the terminal shows kept beside the frame wanted, and
// for each change the fewest bytes the description allows: the cursor moved
// the shortest way, a change of look sent once from codes made once, blanks
// to the end of a line erased, line drawing through the alternate set.
#include "terminal/painter.h"

#include <term.h>

// libtinfo's, declared in curses.h, whose macros the painter does without.
extern "C" char* termname(void);

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "console/cp437.h"
#include "terminal/decimal_code.h"
#include "terminal/look_codes.h"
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

}  // namespace

// A parameterised code filled once and kept: by writing its numbers in where
// its form allows, else by tiparm, which is costly beside everything else a
// change takes.
template <typename... Parameters>
inline const std::string& Painter::Code(std::vector<std::string>& kept, size_t at, const std::string& code,
                                        Parameters... parameters) const {
  if (at < kept.size() && !kept[at].empty()) return kept[at];
  return FillCode(kept, at, code, parameters...);
}

template <typename... Parameters>
const std::string& Painter::FillCode(std::vector<std::string>& kept, size_t at, const std::string& code,
                                     Parameters... parameters) const {
  static const std::string none;
  if (code.empty()) return none;
  if (kept.size() <= at) kept.resize(std::max(at + 1, kept.size() * 2));
  const DecimalCode* decimal = DecimalFormOf(code, sizeof...(Parameters));
  if (decimal != nullptr)
    decimal->Fill(kept[at], parameters...);
  else
    kept[at] = Filled(code, parameters...);
  return kept[at];
}

// The decimal form of one of the description's codes, learnt the first time
// it is asked for; none where it has another form.
const DecimalCode* Painter::DecimalFormOf(const std::string& code, size_t parameters) const {
  for (const auto& [known, form] : decimal_forms_)
    if (known == &code) return form ? &*form : nullptr;
  auto fill = [&](int first, int second) {
    return parameters == 1 ? Filled(code, first) : Filled(code, first, second);
  };
  decimal_forms_.emplace_back(&code, DecimalCode::Learn(fill, static_cast<int>(parameters)));
  const auto& form = decimal_forms_.back().second;
  return form ? &*form : nullptr;
}

namespace {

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
  c.RepeatCharacter = StringOf("rep");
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
  // As curses takes it: NCURSES_NO_UTF8_ACS=1 (or more) says the terminal in
  // use cannot, whatever its description says.
  const char* name = termname();
  const std::string type = name != nullptr ? name : "";
  const char* refused = std::getenv("NCURSES_NO_UTF8_ACS");
  c.LineDrawingInUtf8 = tigetnum(const_cast<char*>("U8")) <= 0 && !type.starts_with("linux") &&
                        !type.starts_with("screen") && (refused == nullptr || std::atoi(refused) <= 0);
  const int colors = tigetnum(const_cast<char*>("colors")), pairs = tigetnum(const_cast<char*>("pairs"));
  const bool colored = colors > 0 && pairs > 0 && !c.SetForeground.empty() && !c.SetBackground.empty();
  c.Mode = !colored                       ? ColorMode::Monochrome
           : colors >= 16 && pairs >= 128 ? ColorMode::Colors16
           : colors >= 8 && pairs >= 64   ? ColorMode::Colors8
                                          : ColorMode::Monochrome;
  return c;
}

Painter::Painter(TerminalCapabilities capabilities) : capabilities_(std::move(capabilities)) {
  // The codes that take no parameters, their padding worked out once.
  TerminalCapabilities& c = capabilities_;
  for (std::string* code :
       {&c.CarriageReturn, &c.CursorLeft, &c.CursorDown, &c.ClearScreen, &c.EraseToLineEnd, &c.Normal, &c.Bold,
        &c.Blink, &c.Reverse, &c.EnterAlternateCharset, &c.ExitAlternateCharset, &c.CursorInvisible, &c.CursorVisible})
    if (!code->empty()) *code = WithPadding(code->c_str());
  // The repeat as the character's byte and then the rest, the same for every character.
  if (!c.RepeatCharacter.empty()) {
    const std::string a = Filled(c.RepeatCharacter, 'A', 3), b = Filled(c.RepeatCharacter, 'B', 3);
    repeat_after_character_ = a.size() > 1 && a[0] == 'A' && b[0] == 'B' &&
                              a.compare(1, std::string::npos, b, 1) == 0 && a.find('A', 1) == std::string::npos;
  }
  for (size_t i = 0; i + 1 < capabilities_.AlternateCharsetMap.size(); i += 2)
    acs_[static_cast<unsigned char>(capabilities_.AlternateCharsetMap[i])] = capabilities_.AlternateCharsetMap[i + 1];
  line_drawing_ = c.Utf8 && c.LineDrawingInUtf8 && !c.EnterAlternateCharset.empty() && !c.ExitAlternateCharset.empty();
}

void Painter::Forget() { known_ = false; }

inline bool Painter::Blank(const CellLook& look) const {
  // The glyph first: most cells of a screen that changed are not blanks.
  if (capabilities_.Utf8 ? look.Glyph != U' ' : look.Narrow.Ascii != ' ' || AcsOf(look) != 0) return false;
  return !look.Reverse && (look.Pair >= 0 || capabilities_.Mode == ColorMode::Monochrome);
}

inline bool Painter::SamePen(const CellLook& a, const CellLook& b) const {
  return a.Bold == b.Bold && a.Blink == b.Blink && a.Reverse == b.Reverse &&
         (capabilities_.Mode == ColorMode::Monochrome ||
          (a.Foreground == b.Foreground && a.Background == b.Background && a.Pair == b.Pair));
}

inline bool Painter::Exactly(const CellLook& shown, const CellLook& wanted) const {
  if (!SamePen(shown, wanted)) return false;
  return capabilities_.Utf8 ? shown.Glyph == wanted.Glyph
                            : shown.Narrow.Ascii == wanted.Narrow.Ascii && AcsOf(shown) == AcsOf(wanted);
}

inline char Painter::LineAcs(const CellLook& look) const {
  if (!line_drawing_ || look.Glyph < U'\u2500' || look.Glyph > U'\u253C') return 0;
  char letter = 0;
  switch (look.Glyph) {
    case U'\u2500':
      letter = 'q';
      break;  // ─
    case U'\u2502':
      letter = 'x';
      break;  // │
    case U'\u250C':
      letter = 'l';
      break;  // ┌
    case U'\u2510':
      letter = 'k';
      break;  // ┐
    case U'\u2514':
      letter = 'm';
      break;  // └
    case U'\u2518':
      letter = 'j';
      break;  // ┘
    case U'\u251C':
      letter = 't';
      break;  // ├
    case U'\u2524':
      letter = 'u';
      break;  // ┤
    case U'\u252C':
      letter = 'w';
      break;  // ┬
    case U'\u2534':
      letter = 'v';
      break;  // ┴
    case U'\u253C':
      letter = 'n';
      break;  // ┼
    default:
      return 0;
  }
  return acs_[static_cast<unsigned char>(letter)];
}

int Painter::LinesAhead(int row, int column, int enough) const {
  if (frame_ == nullptr) return 1;
  int found = 0;
  for (int at = column; at < columns_ && found < enough; ++at, ++found)
    if (differs_[static_cast<size_t>(at)] == 0 || LineAcs(frame_->Cells[static_cast<size_t>(row * columns_ + at)]) == 0)
      break;
  return found;
}

inline char Painter::AcsOf(const CellLook& look) const {
  if (capabilities_.Utf8 || look.Narrow.Acs == 0 || capabilities_.EnterAlternateCharset.empty()) return 0;
  return acs_[static_cast<unsigned char>(look.Narrow.Acs)];
}

const std::string& Painter::LookCode(const CellLook& pen) {
  for (const auto& [look, code] : look_codes_)
    if (look == pen) return code;
  const TerminalCapabilities& c = capabilities_;
  std::string code;
  AppendLookCode(code, c.Normal);
  if (c.Mode != ColorMode::Monochrome && pen.Pair >= 0) {
    AppendLookCode(code, ColorCode(c.SetForeground, foreground_codes_, pen.Foreground));
    AppendLookCode(code, ColorCode(c.SetBackground, background_codes_, pen.Background));
  }
  if (pen.Bold) AppendLookCode(code, c.Bold);
  if (pen.Blink) AppendLookCode(code, c.Blink);
  if (pen.Reverse) AppendLookCode(code, c.Reverse);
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
    AppendLookCode(out, LookCode(pen));
    // An sgr0 that holds rmacs leaves the alternate set; one that does not
    // may or may not (it is a matter of the terminal), so the next character
    // sets it either way.
    if (alternate_ != 0)
      alternate_ =
          !c.ExitAlternateCharset.empty() && c.Normal.find(c.ExitAlternateCharset) != std::string::npos ? 0 : -1;
  } else {
    if (c.Mode != ColorMode::Monochrome && pen.Foreground != pen_.Foreground)
      AppendLookCode(out, ColorCode(c.SetForeground, foreground_codes_, pen.Foreground));
    if (c.Mode != ColorMode::Monochrome && pen.Background != pen_.Background)
      AppendLookCode(out, ColorCode(c.SetBackground, background_codes_, pen.Background));
    if (pen.Bold && !pen_.Bold) AppendLookCode(out, c.Bold);
    if (pen.Blink && !pen_.Blink) AppendLookCode(out, c.Blink);
    if (pen.Reverse && !pen_.Reverse) AppendLookCode(out, c.Reverse);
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
  if (alternate_ == (on ? 1 : 0)) return;
  out += on ? capabilities_.EnterAlternateCharset : capabilities_.ExitAlternateCharset;
  alternate_ = on ? 1 : 0;
}

// The cheapest way from where the cursor stands to (row, column): the
// absolute move, or one from where it is (down a row, along the row, back to
// the margin), or writing again the cells it would pass over. The ways are
// weighed by their sizes; only the one taken is written.
void Painter::MoveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  const TerminalCapabilities& c = capabilities_;
  Way best;
  auto consider = [&best](const Way& way) {
    if (way.Size != 0 && (best.Size == 0 || way.Size < best.Size)) best = way;
  };
  if (row_ >= 0 && column_ >= 0) {
    if (row == row_) consider(Along(row, column_, column));
    if (column == column_)
      consider(Way{Code(vpa_, static_cast<size_t>(row), c.RowAddress, row).size(), false, false, Way::Step::Row});
    // A line feed goes down a row in the same column (the terminal's modes
    // send it as it is); never from the bottom row, where it would scroll.
    // After a carriage return it goes second, as on paper.
    if (row == row_ + 1 && c.CursorDown == "\n") {
      Way down = column == column_ ? Way{} : Along(row, column_, column);
      if (column == column_ || down.Size != 0) {
        down.LineFeed = true;
        ++down.Size;
        consider(down);
      }
    }
  }
  // The absolute move where nothing from here is as short as an absolute
  // move can be; it wins a tie.
  if (best.Size == 0 || best.Size >= LeastAbsolute()) {
    const size_t absolute =
        Code(cup_, static_cast<size_t>(row * columns_ + column), c.CursorAddress, row, column).size();
    if (absolute != 0 && (best.Size == 0 || absolute <= best.Size))
      best = Way{absolute, false, false, Way::Step::Absolute};
  }
  Send(out, best, row, column);
  // Blanks written again take the pen's colours, which do not show on them.
  for (int at = best.RewrittenFrom; at >= 0 && at < column; ++at) {
    CellLook& look = shown_[static_cast<size_t>(row * columns_ + at)];
    const CellLook glyph = look;
    look = pen_;
    look.Glyph = glyph.Glyph;
    look.Narrow = glyph.Narrow;
  }
  row_ = row;
  column_ = column;
}

void Painter::Send(std::string& out, const Way& way, int row, int column) const {
  const TerminalCapabilities& c = capabilities_;
  if (way.Return) out += c.CarriageReturn;
  if (way.LineFeed) out += '\n';
  switch (way.Then) {
    case Way::Step::None:
      break;
    case Way::Step::Forward:
      out += Code(cuf_, static_cast<size_t>(way.Count), c.CursorForward, way.Count);
      break;
    case Way::Step::Column:
      out += Code(hpa_, static_cast<size_t>(column), c.ColumnAddress, column);
      break;
    case Way::Step::Row:
      out += Code(vpa_, static_cast<size_t>(row), c.RowAddress, row);
      break;
    case Way::Step::Absolute:
      out += Code(cup_, static_cast<size_t>(row * columns_ + column), c.CursorAddress, row, column);
      break;
    case Way::Step::Left:
      for (int step = 0; step < way.Count; ++step) out += c.CursorLeft;
      break;
    case Way::Step::Rewrite:
      for (int at = way.RewrittenFrom; at < column; ++at)
        AppendGlyph(out, shown_[static_cast<size_t>(row * columns_ + at)], capabilities_.Utf8);
      break;
  }
}

// The fewest bytes an absolute move takes: to the top left where its form
// is decimal numbers (the fewest digits), else 4, as no such code is shorter.
size_t Painter::LeastAbsolute() const {
  if (least_absolute_ == 0) {
    const DecimalCode* decimal = DecimalFormOf(capabilities_.CursorAddress, 2);
    least_absolute_ = decimal != nullptr ? Filled(capabilities_.CursorAddress, 0, 0).size() : 4;
  }
  return least_absolute_;
}

inline Painter::Way Painter::Forward(int count) const {
  return Way{Code(cuf_, static_cast<size_t>(count), capabilities_.CursorForward, count).size(), false, false,
             Way::Step::Forward, count};
}

// The shortest way along a row from one column to another; none (size 0)
// where the description gives none.
Painter::Way Painter::Along(int row, int from, int to) const {
  const TerminalCapabilities& c = capabilities_;
  Way best;
  auto consider = [&best](const Way& way) {
    if (way.Size != 0 && (best.Size == 0 || way.Size < best.Size)) best = way;
  };
  // Writing a cell again takes a byte at least: tried only where that could be shorter.
  if (to > from) {
    consider(Forward(to - from));
    if (best.Size == 0 || static_cast<size_t>(to - from) < best.Size) consider(Rewritten(row, from, to));
  }
  consider(Way{Code(hpa_, static_cast<size_t>(to), c.ColumnAddress, to).size(), false, false, Way::Step::Column});
  if (to < from && from - to <= 4 && !c.CursorLeft.empty())
    consider(Way{static_cast<size_t>(from - to) * c.CursorLeft.size(), false, false, Way::Step::Left, from - to});
  if (!c.CarriageReturn.empty()) {
    Way way;
    if (to > 0) {
      const Way forward = Forward(to);
      const Way rewrite = forward.Size == 0 || static_cast<size_t>(to) <= forward.Size ? Rewritten(row, 0, to) : Way{};
      way = rewrite.Size == 0 || (forward.Size != 0 && forward.Size < rewrite.Size) ? forward : rewrite;
    }
    if (to == 0 || way.Size != 0) {
      way.Return = true;
      way.Size += c.CarriageReturn.size();
      consider(way);
    }
  }
  return best;
}

// The cells from `from` to `to` of a row written again, when writing them
// with the pen leaves them showing as they do: those already in the pen's
// look, and blanks on the pen's background (but the one the cursor is to
// stand on). None when they cannot be.
Painter::Way Painter::Rewritten(int row, int from, int to) const {
  if (!pen_known_ || alternate_ != 0 || to - from > 8) return {};
  Way way{0, false, false, Way::Step::Rewrite, 0, from};
  for (int column = from; column < to; ++column) {
    const size_t at = static_cast<size_t>(row * columns_ + column);
    const CellLook& look = shown_[at];
    if (AcsOf(look) != 0) return {};
    const bool keeps = SamePen(look, pen_) || (Blank(look) && TakesBlank(look) && !Kept(static_cast<int>(at)));
    if (!keeps) return {};
    way.Size += GlyphBytes(look);
  }
  return way;
}

// Most cells are written where the cursor stands, in the pen as it is.
inline void Painter::Write(std::string& out, int row, int column, const CellLook& look) {
  if (row == row_ && column == column_ && alternate_ == 0 && pen_known_ && SamePen(look, pen_) && RunAcs(look) == 0) {
    shown_[static_cast<size_t>(row * columns_ + column)] = look;
    AppendGlyph(out, look, capabilities_.Utf8);
    if (++column_ >= columns_) row_ = column_ = -1;
    return;
  }
  WriteMoved(out, row, column, look);
}

void Painter::WriteMoved(std::string& out, int row, int column, const CellLook& look) {
  if (row != row_ || column != column_) MoveTo(out, row, column);
  const int at = row * columns_ + column;
  CellLook& shown = shown_[static_cast<size_t>(at)];
  if (pen_known_ && SamePen(look, pen_)) {
    shown = look;
  } else if (Blank(look) && !Kept(at) && TakesBlank(look)) {
    // A blank is written in the pen as it is where that has its background.
    shown = BlankInPen();
  } else {
    SetPen(out, Pen(look, capabilities_.Mode));
    shown = look;
  }
  char acs = AcsOf(look);
  // In a UTF-8 locale a line goes through the alternate set where that is on,
  // or where four or more follow (entering and leaving it take six bytes).
  if (acs == 0 && line_drawing_) {
    const char line = LineAcs(look);
    if (line != 0 && (alternate_ == 1 || LinesAhead(row, column, 4) >= 4)) acs = line;
  }
  if (acs != 0) {
    SetAlternate(out, true);
    out += acs;
  } else {
    if (alternate_ != 0) SetAlternate(out, false);
    AppendGlyph(out, look, capabilities_.Utf8);
  }
  // Past the last column the cursor waits or wraps as the terminal does: its place is not known.
  if (++column_ >= columns_) row_ = column_ = -1;
}

bool Painter::TakesBlank(const CellLook& blank) const {
  return pen_known_ && !pen_.Reverse && !pen_.Blink &&
         (capabilities_.Mode == ColorMode::Monochrome || (pen_.Pair >= 0 && pen_.Background == blank.Background));
}

CellLook Painter::BlankInPen() const {
  CellLook look = pen_;
  look.Glyph = U' ';
  look.Narrow = {0, ' '};
  return look;
}

// The bytes of a glyph as it is written.
inline size_t Painter::GlyphBytes(const CellLook& look) const {
  if (!capabilities_.Utf8 || look.Glyph < 0x80) return 1;
  return look.Glyph < 0x800 ? 2 : look.Glyph < 0x10000 ? 3 : 4;
}

// `count` cells of the glyph (at least 3) as one repeat, or empty where the
// terminal has none for it. The description's repeat takes a character of one
// byte: an ASCII glyph, or the byte `acs` of the alternate set that draws it
// (which the caller turns on); any other glyph is written out (tmux, for one,
// repeats nothing after a glyph of several bytes). Where the filled code is
// the character's byte and then the same rest for every character, the rest
// is kept by count alone.
std::string Painter::Repeat(const CellLook& look, char acs, int count) const {
  const TerminalCapabilities& c = capabilities_;
  if (c.RepeatCharacter.empty() || count < 3) return {};
  const unsigned char ascii = static_cast<unsigned char>(acs != 0 ? acs
                                                         : c.Utf8 ? (look.Glyph < 128 ? look.Glyph : 0)
                                                                  : look.Narrow.Ascii);
  if (ascii < 32 || ascii >= 127) return {};
  if (!repeat_after_character_)
    return Code(rep_, static_cast<size_t>(ascii * (columns_ + 1) + count), c.RepeatCharacter, ascii, count);
  if (repeat_rest_.size() <= static_cast<size_t>(count)) repeat_rest_.resize(static_cast<size_t>(count) + 1);
  std::string& rest = repeat_rest_[static_cast<size_t>(count)];
  if (rest.empty()) rest = Filled(c.RepeatCharacter, ' ', count).substr(1);
  return static_cast<char>(ascii) + rest;
}

// Writes the `count` cells from (row, column), all like the first, as one
// repeat or erase when that is shorter than the cells that changed among
// them; false when it is not.
bool Painter::WriteRun(std::string& out, int row, int column, int count, int changed, const CellLook& look,
                       bool any_text_color, bool then_writes) {
  const TerminalCapabilities& c = capabilities_;
  const bool blank = Blank(look);
  const bool as_pen = blank && any_text_color && TakesBlank(look);
  const CellLook pen = as_pen ? pen_ : Pen(look, c.Mode);
  const size_t set = pen_known_ && pen == pen_ ? 0 : LookCode(pen).size();
  // An erase leaves the cursor where it is and fills with the background
  // where the terminal erases so; a repeat writes the character on.
  const bool erasable = blank && !pen.Reverse && (c.Mode == ColorMode::Monochrome || c.BackColorErase);
  static const std::string none;
  const std::string& erase = erasable ? Code(ech_, static_cast<size_t>(count), c.EraseCharacters, count) : none;
  // Some emulators (libvterm among them) take a repeat that stops one cell
  // short of the margin as reaching it, and wrap at the next character: the
  // last cell of such a run is written as it is.
  const bool short_of_margin = column + count == columns_ - 1;
  const char acs = RunAcs(look);
  std::string repeat = Repeat(look, acs, short_of_margin ? count - 1 : count);
  if (!repeat.empty() && short_of_margin) {
    if (acs != 0)
      repeat += acs;
    else
      AppendGlyph(repeat, look, capabilities_.Utf8);
  }
  // A repeat in the alternate set pays for entering and leaving it.
  const size_t alternate_cost =
      acs != 0 && alternate_ != 1 ? c.EnterAlternateCharset.size() + c.ExitAlternateCharset.size() : 0;
  // After an erase the cursor still has the run to pass when a change follows it.
  const size_t erase_cost =
      erase.size() +
      (erase.empty() || !then_writes ? 0 : Code(cuf_, static_cast<size_t>(count), c.CursorForward, count).size());
  const bool use_erase = !erase.empty() && (repeat.empty() || erase_cost <= repeat.size() + alternate_cost);
  const std::string& way = use_erase ? erase : repeat;
  if (way.empty() ||
      set + (use_erase ? erase_cost : way.size() + alternate_cost) >= static_cast<size_t>(changed) * GlyphBytes(look))
    return false;
  MoveTo(out, row, column);
  // The pen first: an sgr0 in it may leave the alternate set.
  SetPen(out, pen);
  SetAlternate(out, !use_erase && acs != 0);
  out += way;
  const CellLook written = as_pen ? BlankInPen() : look;
  for (int at = column; at < column + count; ++at) shown_[static_cast<size_t>(row * columns_ + at)] = written;
  if (!use_erase && (column_ += count) >= columns_) row_ = column_ = -1;
  return true;
}

// The cursor's cell exactly as wanted, should an erase have left it
// otherwise, and the cursor at its place.
void Painter::FinishAtCursor(std::string& out, const Frame& frame) {
  const TerminalCapabilities& c = capabilities_;
  const CellLook& wanted = frame.Cells[static_cast<size_t>(cursor_cell_)];
  if (!Exactly(shown_[static_cast<size_t>(cursor_cell_)], wanted) &&
      !(frame.CursorRow == lines_ - 1 && frame.CursorColumn == columns_ - 1 && c.AutoMargins && !c.EatNewlineGlitch))
    Write(out, frame.CursorRow, frame.CursorColumn, wanted);
  SetAlternate(out, false);
  MoveTo(out, frame.CursorRow, frame.CursorColumn);
}

Painter::Saved Painter::Save(int row) const {
  const auto first = shown_.begin() + row * columns_;
  return Saved{pen_, pen_known_, alternate_, row_, column_, std::vector<CellLook>(first, first + columns_)};
}

void Painter::Restore(const Saved& kept, int row) {
  pen_ = kept.Pen;
  pen_known_ = kept.PenKnown;
  alternate_ = kept.Alternate;
  row_ = kept.Row;
  column_ = kept.Column;
  std::copy(kept.Cells.begin(), kept.Cells.end(), shown_.begin() + row * columns_);
}

// The changed cells of a row from `from` up to `to`: each written, or a run
// of them repeated or erased, or the rest of the row erased.
void Painter::PaintRow(std::string& out, const Frame& frame, int row, int from, int to) {
  frame_ = &frame;
  const TerminalCapabilities& c = capabilities_;
  const bool colored = c.Mode != ColorMode::Monochrome;
  const size_t start = static_cast<size_t>(row * columns_);
  // The last column of the bottom row scrolls a terminal that wraps at once.
  const int last = std::min(to, row == lines_ - 1 && c.AutoMargins && !c.EatNewlineGlitch ? columns_ - 1 : columns_);
  const CellLook* wanted_row = frame.Cells.data() + start;
  const CellLook* shown_row = shown_.data() + start;
  // Which cells differ, and how many from each to the row's end: worked out
  // once, as a cell is changed only when it is reached or passed.
  const size_t width = static_cast<size_t>(columns_);
  differ_after_.assign(width + 1, 0);
  differs_.assign(width, 0);
  for (int column = columns_ - 1; column >= from; --column) {
    const size_t at = static_cast<size_t>(column);
    const CellLook& wanted = wanted_row[at];
    const CellLook& shown = shown_row[at];
    // A blank shows its background alone: its text colour, bold and blink do
    // not show, but under the cursor and in its field (a block cursor takes
    // the cell's colour). Outside UTF-8 two glyphs may have one stand-in.
    const bool same = SameLook(shown, wanted) || (Blank(wanted) && !Kept(static_cast<int>(start + at)) && Blank(shown)
                                                      ? !colored || shown.Background == wanted.Background
                                                      : !c.Utf8 && Exactly(shown, wanted));
    differs_[at] = same ? 0 : 1;
    differ_after_[at] = differ_after_[at + 1] + differs_[at];
  }
  // Where the row ends in blanks on one background, which an erase gives.
  const CellLook& end_look = wanted_row[width - 1];
  const bool erasable =
      Blank(end_look) && (!colored || c.BackColorErase) && !c.EraseToLineEnd.empty() && last == columns_;
  int blank_from = columns_;
  while (erasable && blank_from > 0) {
    const CellLook& look = wanted_row[blank_from - 1];
    if (!Blank(look) || (colored && look.Background != end_look.Background)) break;
    --blank_from;
  }
  auto same = [&](int column) { return differs_[static_cast<size_t>(column)] == 0; };
  int single_until = from;  // cells up to here belong to a run found not worth sending as one
  for (int column = from; column < last; ++column) {
    if (same(column)) continue;
    if (column >= blank_from) {
      // Erased from here to the end, when that is shorter than writing what
      // changed; in the pen as it is when that has the background.
      const int changed = differ_after_[static_cast<size_t>(column)];
      CellLook erase_pen = Pen(end_look, c.Mode);
      erase_pen.Bold = erase_pen.Blink = false;
      // The field the cursor is in, when the erase reaches it, in its own look.
      const int field = std::max(static_cast<int>(start) + column, cursor_cell_);
      if (cursor_cell_ >= 0 && field < exact_to_ && field < static_cast<int>(start) + columns_)
        erase_pen = Pen(frame.Cells[static_cast<size_t>(cursor_cell_)], c.Mode);
      else if (TakesBlank(end_look))
        erase_pen = pen_;
      std::string erase;
      if (!(pen_known_ && pen_ == erase_pen)) erase += LookCode(erase_pen);
      erase += c.EraseToLineEnd;
      if (static_cast<int>(erase.size()) < changed) {
        MoveTo(out, row, column);
        SetAlternate(out, false);
        SetPen(out, erase_pen);
        out += c.EraseToLineEnd;
        for (int rest = column; rest < columns_; ++rest) {
          CellLook& look = shown_[start + static_cast<size_t>(rest)];
          look = erase_pen;
          look.Narrow = {0, ' '};
        }
        break;
      }
    }
    // A run of like cells (blanks on one background count as like), and
    // how many of them changed.
    const CellLook& wanted = wanted_row[column];
    if (column < single_until) {
      Write(out, row, column, wanted);
      continue;
    }
    const bool blank = Blank(wanted) && !Kept(static_cast<int>(start) + column);
    int end = column + 1, changed = 1;
    while (end < last) {
      const size_t at = start + static_cast<size_t>(end);
      const CellLook& next = wanted_row[end];
      const bool like =
          blank ? Blank(next) && !Kept(static_cast<int>(at)) && (!colored || next.Background == wanted.Background)
                : SameLook(next, wanted);
      if (!like) break;
      changed += same(end) ? 0 : 1;
      ++end;
    }
    while (end > column + 1 && same(end - 1)) --end;
    if (changed > 1 && changed * GlyphBytes(wanted) > 3 &&
        WriteRun(out, row, column, end - column, changed, wanted, blank, end < last && !same(end))) {
      column = end - 1;
      continue;
    }
    single_until = end;
    Write(out, row, column, wanted);
  }
  frame_ = nullptr;
}

std::string Painter::Paint(const Frame& frame) {
  const TerminalCapabilities& c = capabilities_;
  std::string out;
  if (!known_ || frame.Lines != lines_ || frame.Columns != columns_) {
    if (frame.Columns != columns_) {
      cup_.clear();  // kept by cell and by count along a row: of another width
      rep_.clear();
    }
    lines_ = frame.Lines;
    columns_ = frame.Columns;
    // A clear fills the screen with the pen's background where the terminal
    // erases so (bce): with the look of the console's own blanks it leaves
    // every blank as the frame has it; elsewhere with the terminal's own.
    CellLook cleared;  // on a monochrome terminal the normal look, as sgr0 leaves it
    if (c.Mode != ColorMode::Monochrome) cleared = c.BackColorErase ? LookOf(Cell{}, c.Mode) : TerminalDefault();
    shown_.assign(static_cast<size_t>(lines_) * static_cast<size_t>(columns_), cleared);
    // The alternate set left, by the sgr0 that comes next where that leaves it.
    if (c.Normal.find(c.ExitAlternateCharset) == std::string::npos) out += c.ExitAlternateCharset;
    pen_known_ = false;
    SetPen(out, Pen(cleared, c.Mode));
    out += c.ClearScreen;
    alternate_ = 0;
    row_ = column_ = 0;
    cursor_shown_known_ = false;
    known_ = true;
    painted_.assign(shown_.size(), CellLook{});
    painted_rows_.assign(static_cast<size_t>(lines_), false);
    painted_stamps_.assign(static_cast<size_t>(lines_), 0);
  }
  const bool cursor_inside =
      frame.CursorRow >= 0 && frame.CursorRow < lines_ && frame.CursorColumn >= 0 && frame.CursorColumn < columns_;
  cursor_cell_ = cursor_inside ? frame.CursorRow * columns_ + frame.CursorColumn : -1;
  // The blanks from the cursor on in its look (the field it is in) are kept
  // exactly too, so that typing moves it onto cells already right.
  exact_to_ = cursor_cell_ + 1;
  if (cursor_cell_ >= 0 && Blank(frame.Cells[static_cast<size_t>(cursor_cell_)]))
    while (exact_to_ < (frame.CursorRow + 1) * columns_ &&
           frame.Cells[static_cast<size_t>(exact_to_)] == frame.Cells[static_cast<size_t>(cursor_cell_)])
      ++exact_to_;
  const int cursor_row = cursor_cell_ >= 0 ? frame.CursorRow : -1;
  // A row the last frame wanted just so was painted then and is shown so
  // still: it is passed over whole.
  const bool stamped = frame.RowStamps.size() == static_cast<size_t>(lines_);
  auto unchanged = [&](int row) {
    const size_t at = static_cast<size_t>(row);
    if (!painted_rows_[at]) return false;
    if (stamped && painted_stamps_[at] != 0) return painted_stamps_[at] == frame.RowStamps[at];
    const auto first = frame.Cells.begin() + row * columns_;
    return std::equal(first, first + columns_, painted_.begin() + row * columns_);
  };
  auto remember = [&](int row) {
    const size_t at = static_cast<size_t>(row);
    const auto first = frame.Cells.begin() + row * columns_;
    std::copy(first, first + columns_, painted_.begin() + row * columns_);
    painted_stamps_[at] = stamped ? frame.RowStamps[at] : 0;
    painted_rows_[at] = true;
  };
  for (int row = 0; row < lines_; ++row) {
    if (row == cursor_row || unchanged(row)) continue;
    PaintRow(out, frame, row, 0, columns_);
    remember(row);
  }
  // The cursor's row last, in the order that leaves the cursor nearest its
  // place: from the start, or from the cursor on and then up to it (an entry
  // field cleared, then its prompt written up to the field).
  if (cursor_row >= 0) {
    const Saved before = Save(cursor_row);
    std::string straight;
    PaintRow(straight, frame, cursor_row, 0, columns_);
    FinishAtCursor(straight, frame);
    if (frame.CursorColumn > 0) {
      const Saved after = Save(cursor_row);
      Restore(before, cursor_row);
      std::string turned;
      PaintRow(turned, frame, cursor_row, frame.CursorColumn, columns_);
      PaintRow(turned, frame, cursor_row, 0, frame.CursorColumn);
      FinishAtCursor(turned, frame);
      if (turned.size() < straight.size()) {
        straight = std::move(turned);
      } else {
        Restore(after, cursor_row);
      }
    }
    out += straight;
    remember(cursor_row);
  } else {
    SetAlternate(out, false);
    MoveTo(out, frame.CursorRow, frame.CursorColumn);
  }
  if (!cursor_shown_known_ || cursor_shown_ != frame.CursorShown) {
    out += frame.CursorShown ? c.CursorVisible : c.CursorInvisible;
    cursor_shown_ = frame.CursorShown;
    cursor_shown_known_ = true;
  }
  return out;
}

}  // namespace quorven
