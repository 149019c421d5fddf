// The painter: what the terminal shows, kept cell by cell, and the bytes that
// bring it to what the program wants shown, in the terminal's own codes from
// its terminfo description: only the cells that changed, each change of look
// once, the shortest cursor move.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "terminal/cell_look.h"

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
  std::string CarriageReturn;         // cr
  std::string CursorDown;             // cud1
  std::string ClearScreen;            // clear
  std::string EraseToLineEnd;         // el
  std::string EraseCharacters;        // ech (n)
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
  std::string CursorInvisible;        // civis
  std::string CursorVisible;          // cnorm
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
  // What the terminal shows and the pen it writes with: the implementation's
  // own, free to change.
  TerminalCapabilities capabilities_;
  std::vector<CellLook> shown_;
  int lines_ = 0, columns_ = 0;
  bool known_ = false;
};

}  // namespace quorven
