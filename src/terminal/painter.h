// The painter: what the terminal shows, kept cell by cell, and the bytes that
// bring it to what the program wants shown, in the terminal's own codes from
// its terminfo description: only the cells that changed, each change of look
// once, the shortest cursor move.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "terminal/cell_look.h"
#include "terminal/decimal_code.h"

namespace quorven {

// What the terminal can do, read once from its description. The strings are
// the description's own, parameters unfilled (the painter fills them with
// tiparm); an empty one is a capability the terminal lacks.
struct TerminalCapabilities {
  ColorMode Mode = ColorMode::Monochrome;
  bool Utf8 = true;                   // the locale encodes text as UTF-8: glyphs as Unicode
  bool BackColorErase = false;        // bce: erasing fills with the current background
  bool AutoMargins = false;           // am: writing the last column wraps (or waits, with xenl)
  bool EatNewlineGlitch = false;      // xenl: the wrap waits for the next character
  std::string CursorAddress;          // cup (row, column from 0)
  std::string ColumnAddress;          // hpa
  std::string RowAddress;             // vpa
  std::string CursorForward;          // cuf (n)
  std::string CursorLeft;             // cub1
  std::string CarriageReturn;         // cr
  std::string CursorDown;             // cud1
  std::string ClearScreen;            // clear
  std::string EraseToLineEnd;         // el
  std::string EraseCharacters;        // ech (n)
  std::string RepeatCharacter;        // rep (character, n)
  std::string Normal;                 // sgr0
  std::string Bold;                   // bold
  std::string Blink;                  // blink
  std::string Reverse;                // rev
  std::string SetForeground;          // setaf (or setf, see ColorsInDosOrder)
  std::string SetBackground;          // setab (or setb)
  bool ColorsInDosOrder = false;      // setf/setb only: colour numbers in the DOS order
  std::string EnterAlternateCharset;  // smacs
  std::string ExitAlternateCharset;   // rmacs
  std::string AlternateCharsetMap;    // acsc: pairs of VT100 letter and the terminal's byte
  // The alternate set draws lines in a UTF-8 locale too: as curses takes it,
  // but on the linux console and screen, or where the description's U8 or
  // NCURSES_NO_UTF8_ACS says not.
  bool LineDrawingInUtf8 = false;
  std::string CursorInvisible;  // civis
  std::string CursorVisible;    // cnorm
};

// The capabilities of the terminal setupterm was called for.
TerminalCapabilities ReadTerminalCapabilities(bool utf8);

// One frame the program wants shown: the whole window, row by row, and where
// the cursor stands (from 0), shown or hidden.
struct Frame {
  int Lines = 0;
  int Columns = 0;
  std::vector<CellLook> Cells;  // Lines x Columns
  int CursorRow = 0;
  int CursorColumn = 0;
  bool CursorShown = true;
  // Optional, one a row: a stamp given anew whenever the row's cells may have
  // changed. A row still bearing the stamp it was last painted at is passed
  // over without a look at its cells; without stamps every row is compared.
  std::vector<uint64_t> RowStamps;
};

class Painter {
 public:
  explicit Painter(TerminalCapabilities capabilities);

  // What the terminal shows is unknown (a resize, a resume, someone else
  // wrote to it): the next Paint clears and draws everything.
  void Forget();

  // Returns the bytes that bring the terminal from what it shows to the
  // frame, and takes the frame as what it shows from then on. A frame of
  // another size than the last is drawn from an unknown state.
  std::string Paint(const Frame& frame);

 private:
  // A way of moving the cursor, weighed before anything is written: a
  // carriage return and a line feed where it takes them, then one step.
  struct Way {
    enum class Step : unsigned char { None, Forward, Column, Row, Absolute, Left, Rewrite };
    size_t Size = 0;  // its bytes; 0: no way
    bool Return = false;
    bool LineFeed = false;
    Step Then = Step::None;
    int Count = 0;           // the cells forward, or back
    int RewrittenFrom = -1;  // the column from which it writes cells again
  };

  // A cell that shows its background alone: a blank, not in reverse video.
  bool Blank(const CellLook& look) const;
  bool Exactly(const CellLook& shown, const CellLook& wanted) const;
  // The same pen: colours (where the terminal has them) and attributes.
  bool SamePen(const CellLook& a, const CellLook& b) const;
  // The terminal's byte for a glyph drawn through its alternate set, or 0.
  char AcsOf(const CellLook& look) const;
  // In a UTF-8 locale, the terminal's byte for a line the alternate set draws
  // exactly (the light box lines), where it draws them; else 0.
  char LineAcs(const CellLook& look) const;
  // The byte a run of the glyph is written in through the alternate set, or 0.
  char RunAcs(const CellLook& look) const { return AcsOf(look) != 0 ? AcsOf(look) : LineAcs(look); }
  // How many changed cells of lines the alternate set draws follow from (row, column), up to `enough`.
  int LinesAhead(int row, int column, int enough) const;
  const std::string& LookCode(const CellLook& pen);
  void SetPen(std::string& out, const CellLook& pen);
  // setaf or setab for one colour, filled once and kept in `made`.
  const std::string& ColorCode(const std::string& code, std::array<std::string, 16>& made, int color);
  void SetAlternate(std::string& out, bool on);
  void MoveTo(std::string& out, int row, int column);
  Way Along(int row, int from, int to) const;
  Way Forward(int count) const;
  // The fewest bytes an absolute move takes, worked out when first asked.
  size_t LeastAbsolute() const;
  Way Rewritten(int row, int from, int to) const;
  void Send(std::string& out, const Way& way, int row, int column) const;
  void Write(std::string& out, int row, int column, const CellLook& look);
  void WriteMoved(std::string& out, int row, int column, const CellLook& look);
  void PaintRow(std::string& out, const Frame& frame, int row, int from, int to);
  void FinishAtCursor(std::string& out, const Frame& frame);
  // What painting a row changes, kept to try it another way.
  struct Saved {
    CellLook Pen;
    bool PenKnown;
    int Alternate;
    int Row, Column;
    std::vector<CellLook> Cells;
  };
  Saved Save(int row) const;
  void Restore(const Saved& kept, int row);
  // Blanks of a run with any_text_color may take the pen's text colour;
  // then_writes: a changed cell follows the run.
  bool WriteRun(std::string& out, int row, int column, int count, int changed, const CellLook& look,
                bool any_text_color, bool then_writes);
  size_t GlyphBytes(const CellLook& look) const;
  std::string Repeat(const CellLook& look, char acs, int count) const;
  // The pen as it is can write the blank: its background, no reverse video or blinking.
  bool TakesBlank(const CellLook& blank) const;
  CellLook BlankInPen() const;

  TerminalCapabilities capabilities_;
  bool line_drawing_ = false;            // lines through the alternate set in a UTF-8 locale
  const Frame* frame_ = nullptr;         // the frame being painted
  bool repeat_after_character_ = false;  // rep is the character's byte, then codes alike for all
  std::array<char, 256> acs_{};          // acsc: the terminal's byte for each VT100 letter
  std::vector<CellLook> shown_;          // what the terminal shows, Lines x Columns
  // The frame each row was last painted to; none of them after a clear.
  std::vector<CellLook> painted_;
  std::vector<bool> painted_rows_;
  std::vector<uint64_t> painted_stamps_;  // the stamp each row was last painted at
  int lines_ = 0, columns_ = 0;
  bool known_ = false;
  CellLook pen_;  // the look the terminal writes with now
  bool pen_known_ = false;
  int alternate_ = 0;           // the alternate set is on (1), off (0), not known (-1)
  int row_ = -1, column_ = -1;  // the cursor; -1: not known
  // The cells kept exactly in the frame being painted: the one the cursor is
  // to stand on (-1: none) up to exact_to_.
  int cursor_cell_ = -1, exact_to_ = -1;
  bool Kept(int cell) const { return cell >= cursor_cell_ && cell < exact_to_; }
  bool cursor_shown_ = true;
  bool cursor_shown_known_ = false;
  // The codes of each look met, made once.
  std::vector<std::pair<CellLook, std::string>> look_codes_;
  std::array<std::string, 16> foreground_codes_, background_codes_;
  template <typename... Parameters>
  const std::string& Code(std::vector<std::string>& kept, size_t at, const std::string& code,
                          Parameters... parameters) const;
  template <typename... Parameters>
  const std::string& FillCode(std::vector<std::string>& kept, size_t at, const std::string& code,
                              Parameters... parameters) const;
  // cup by cell, vpa by row, hpa by column, cuf and ech by count, rep by
  // character and count: filled when first needed.
  mutable std::vector<std::string> cup_, vpa_, hpa_, cuf_, ech_, rep_;
  mutable std::vector<std::string> repeat_rest_;  // rep after its character, by count
  mutable size_t least_absolute_ = 0;             // 0: not worked out yet
  // The codes above whose form is text around decimal numbers, by the capability's string.
  const DecimalCode* DecimalFormOf(const std::string& code, size_t parameters) const;
  mutable std::vector<std::pair<const std::string*, std::optional<DecimalCode>>> decimal_forms_;
  // A row's cells that differ (1) and how many from each on, while it is painted.
  std::vector<unsigned char> differs_;
  std::vector<int> differ_after_;
};

}  // namespace quorven
