// The expected-screen text form: its reader, its writer and the cell by cell check.
#include "support/screen_grid.h"

#include <cstdio>
#include <optional>
#include <sstream>

#include "console/cp437.h"

namespace quorven::testing {
namespace {

// Reads an expected screen from text, compares it with a ScreenGrid cell by cell, and writes a
// grid back as text. ScreenMatches has Parse turn the text into the listed rows and an optional
// cursor, gathers the differences, and on failure adds the actual screen from ScreenText. Parse
// and ScreenText share one notation of runs, escapes and cursor mark, so a change to one needs the
// same change in the other. This glyph must stay the same character as kCursorMark, which
// ScreenText writes and Parse recognises through this constant.
constexpr char32_t kCursorGlyph = U'\u2038';
// Limits only the lines listed; the message still gives the full count. With 50 differences it
// lists 20 and adds "and 30 more".
constexpr size_t kMostDifferencesShown = 20;

// The code point at text[at], moving at past it; nullopt for a broken sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at) {
  char32_t character = 0;
  if (!DecodeUtf8(text, at, character)) return std::nullopt;
  return character;
}

// The quotes keep a blank visible in a failure message.
std::string Glyph(char32_t glyph) {
  std::string text = "'";
  AppendUtf8(text, glyph);
  return text + "'";
}

std::string Describe(const Look& look) {
  return "colour " + std::to_string(look.Fore) + " on " + std::to_string(look.Back) + (look.Blink ? " blinking" : "");
}

// One cell of an expected row: its glyph always, its look when one is given.
struct ExpectedCell {
  char32_t Glyph = U' ';
  // Empty means that only the glyph is compared. A default cell is therefore a blank of any look,
  // which is what the cells after a row's text become.
  std::optional<Look> Shown;
};

struct Expectation {
  // Holds only the rows the text lists, keyed by their 1-based number; ScreenMatches checks no
  // others.
  std::map<int, std::vector<ExpectedCell>> Rows;
  std::optional<std::pair<int, int>> Cursor;
};

// Reads the expected screen; on a malformed line, returns the reason in error.
Expectation Parse(std::string_view text, const Looks& looks, int rows, int columns, std::string& error) {
  Expectation expected;
  std::optional<Look> plain;
  // Without a '.' entry this stays empty, and glyphs outside runs are then checked with no regard
  // to their look.
  if (auto dot = looks.find('.'); dot != looks.end()) plain = dot->second;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    // Leading blanks let the row numbers be aligned, and blank lines, such as the one that opens a
    // raw string, are skipped.
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) continue;
    // Returns what has been read so far, so the caller must test error before using the result.
    auto fail = [&](const std::string& why) {
      error = why + " in line \"" + line + "\"";
      return expected;
    };
    int row = 0;
    size_t digits = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') row = row * 10 + (line[at++] - '0');
    // Accepts one to three digits followed directly by "|"; in "23|" the loop above makes 2 * 10 +
    // 3.
    if (at == digits || at - digits > 3 || at == line.size() || line[at] != '|') return fail("no \"NN|\" row number");
    if (row < 1 || row > rows) return fail("row " + std::to_string(row) + " is off the screen");
    // Tested before the subscript below, which would itself create the entry.
    if (expected.Rows.count(row) != 0) return fail("row " + std::to_string(row) + " listed twice");
    std::vector<ExpectedCell>& cells = expected.Rows[row];
    // Fills the row with blank cells, so columns past the end of the text must be blank on the
    // screen.
    cells.resize(columns);
    ++at;
    // Counts screen cells, not bytes: braces, keys, backslashes and the cursor mark leave it
    // alone, and a glyph of several bytes advances it by one.
    int column = 1;
    std::optional<Look> run;
    while (at < line.size()) {
      std::optional<char32_t> cp = NextCodePoint(line, at);
      if (!cp) return fail("broken UTF-8");
      bool escaped = false;
      if (*cp == U'\\') {
        if (at == line.size()) return fail("\"\\\" at the end");
        cp = NextCodePoint(line, at);
        if (!cp) return fail("broken UTF-8");
        // Remembered so that the tests below take an escaped brace or cursor mark as an ordinary
        // glyph.
        escaped = true;
      }
      if (!escaped && *cp == U'{') {
        if (run) return fail("a run inside a run");
        // Here at stands on the key. For "{f:Rope}" that is "f", with ":" behind it, and adding 2
        // moves on to "R".
        if (at + 1 >= line.size() || line[at + 1] != ':') return fail("\"{\" without \"k:\" (write \"\\{\")");
        auto key = looks.find(line[at]);
        if (key == looks.end()) return fail(std::string("no look for key '") + line[at] + "'");
        run = key->second;
        at += 2;
      } else if (!escaped && *cp == U'}') {
        if (!run) return fail("\"}\" outside a run (write \"\\}\")");
        run.reset();
      } else if (!escaped && *cp == kCursorGlyph) {
        if (expected.Cursor) return fail("a second cursor mark");
        // The column is that of the next cell to be read, since the mark stands before its cell
        // and takes no column.
        expected.Cursor = {row, column};
      } else {
        if (column > columns) return fail("text past column " + std::to_string(columns));
        ExpectedCell& cell = cells[column - 1];
        cell.Glyph = *cp;
        // An open run decides the look, for blanks too. Outside a run a visible glyph takes the
        // plain look, and a blank takes none.
        cell.Shown = run ? run : *cp != U' ' ? plain : std::nullopt;
        ++column;
      }
    }
    // A run cannot continue on the next line, as each line starts with none open.
    if (run) return fail("a run left open");
  }
  return expected;
}

// The key a look is printed under; 0 for plain text.
char KeyFor(const GridCell& cell, Looks& looks) {
  // Plain comes first, so a look that also has a letter in the map is still printed without a run.
  auto dot = looks.find('.');
  if (dot != looks.end() && dot->second == cell.Shown) return 0;
  for (const auto& [key, look] : looks)
    if (key != '.' && look == cell.Shown) return key;
  // Must follow the search above, so that blanks in a known look keep their run, and precede the
  // new keys, so that blanks alone never add one.
  if (cell.Glyph == U' ') return 0;  // a blank's look matters only where a run asks for it
  static constexpr std::string_view kNewKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ghijklmnopqrstuvwxyz";
  for (char key : kNewKeys) {
    if (looks.count(key) == 0) {
      // Stored in the map, so the next cell with this look finds the key in the search above.
      looks[key] = cell.Shown;
      return key;
    }
  }
  return '?';
}

}  // namespace

ScreenGrid::ScreenGrid(int rows, int columns) : Rows(rows), Columns(columns), Cells(rows * columns) {}

// Fields at their defaults are left out, except Fore. The order follows the declaration of Look,
// as designated initialisers require.
std::string LookEntry(char key, const Look& look) {
  std::string entry = std::string("{'") + key + "', Look{.Fore = " + std::to_string(look.Fore);
  if (look.Back != 0) entry += ", .Back = " + std::to_string(look.Back);
  if (look.Blink) entry += ", .Blink = true";
  return entry + "}}";
}

std::string ScreenText(const ScreenGrid& grid, Looks& looks) {
  std::string text;
  for (int row = 1; row <= grid.Rows; ++row) {
    std::vector<char> keys(grid.Columns);
    int end = 0;  // the cells printed: up to the last that says something
    for (int column = 1; column <= grid.Columns; ++column) {
      const GridCell& cell = grid.At(row, column);
      keys[column - 1] = KeyFor(cell, looks);
      if (keys[column - 1] != 0 || cell.Glyph != U' ') end = column;
    }
    bool cursor_here = grid.CursorRow == row;
    // Extends the row with blanks up to the cursor: with text ending at column 4 and the cursor at
    // 10, end becomes 9 and the mark falls before column 10.
    if (cursor_here && grid.CursorColumn > end) end = grid.CursorColumn - 1;
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    text += label;
    char open = 0;
    // The extra step past end closes a run still open and places a cursor that stands right after
    // the text.
    for (int column = 1; column <= end + 1; ++column) {
      char key = column <= end && column <= grid.Columns ? keys[column - 1] : 0;
      // Closing comes before the cursor mark and opening after it, so a mark between two runs lies
      // outside both.
      if (key != open && open != 0) text += '}';
      if (cursor_here && column == grid.CursorColumn) text += kCursorMark;
      if (column > end || column > grid.Columns) break;
      if (key != open && key != 0) text += std::string("{") + key + ":";
      open = key;
      char32_t glyph = grid.At(row, column).Glyph;
      // Escapes the characters that Parse would otherwise read as notation.
      if (glyph == U'{' || glyph == U'}' || glyph == U'\\' || glyph == kCursorGlyph) text += '\\';
      AppendUtf8(text, glyph);
    }
    text += '\n';
  }
  return text;
}

::testing::AssertionResult ScreenMatches(const ScreenGrid& actual, std::string_view expected, const Looks& looks) {
  std::string error;
  Expectation wanted = Parse(expected, looks, actual.Rows, actual.Columns, error);
  if (!error.empty()) return ::testing::AssertionFailure() << "the expected screen cannot be read: " << error;

  std::vector<std::string> differences;
  for (const auto& [row, cells] : wanted.Rows) {
    for (int column = 1; column <= actual.Columns; ++column) {
      const ExpectedCell& want = cells[column - 1];
      const GridCell& have = actual.At(row, column);
      // On such a grid a blank's text colour cannot be seen, so an expected look matches it by
      // background alone.
      const bool background_alone = !actual.BlankShowsForeground && have.Glyph == U' ';
      if (want.Glyph == have.Glyph &&
          (!want.Shown || *want.Shown == have.Shown || (background_alone && want.Shown->Back == have.Shown.Back)))
        continue;
      std::string line = "row " + std::to_string(row) + ", column " + std::to_string(column) + ": expected " +
                         Glyph(want.Glyph) + (want.Shown ? " in " + Describe(*want.Shown) : "") + ", found " +
                         Glyph(have.Glyph) + " in " + Describe(have.Shown);
      differences.push_back(line);
    }
  }
  if (wanted.Cursor && *wanted.Cursor != std::pair(actual.CursorRow, actual.CursorColumn))
    differences.push_back("cursor: expected at row " + std::to_string(wanted.Cursor->first) + ", column " +
                          std::to_string(wanted.Cursor->second) + ", found at row " + std::to_string(actual.CursorRow) +
                          ", column " + std::to_string(actual.CursorColumn));
  if (differences.empty()) return ::testing::AssertionSuccess();

  // A copy, so the caller's map stays as it was and the keys added by ScreenText can be told apart
  // below.
  Looks printed = looks;
  std::string screen = ScreenText(actual, printed);
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  result << differences.size() << " difference" << (differences.size() == 1 ? "" : "s") << ":\n";
  for (size_t k = 0; k < differences.size() && k < kMostDifferencesShown; ++k) result << "  " << differences[k] << "\n";
  if (differences.size() > kMostDifferencesShown)
    result << "  and " << differences.size() - kMostDifferencesShown << " more\n";
  result << "actual screen:\nR\"(\n" << screen << ")\"\n";
  std::string added;
  for (const auto& [key, look] : printed)
    if (looks.count(key) == 0) added += (added.empty() ? "" : ", ") + LookEntry(key, look);
  if (!added.empty()) result << "looks not in the map: " << added << "\n";
  return result;
}

}  // namespace quorven::testing
