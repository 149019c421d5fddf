// The console's writing rules.
#include "console/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "console/failure.h"
#include "support/screen_check.h"

namespace quorven {
namespace {

using testing::HasText;

// Ten characters from column 75 would need column 84, so the whole text moves to row 6 instead of
// being split at column 80, and the cursor ends at column 11.
TEST(Console, TextThatDoesNotFitStartsOnTheNextRow) {
  Console screen;
  screen.MoveCursor(5, 75);
  screen.WriteText("0123456789");
  EXPECT_TRUE(HasText(screen, 6, 1, "0123456789"));
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 11);

  // Six characters fill columns 75 to 80 exactly, which still counts as fitting.
  screen.MoveCursor(5, 75);
  screen.WriteText("abcdef");
  EXPECT_TRUE(HasText(screen, 5, 75, "abcdef"));
  EXPECT_EQ(screen.CursorRow(), 6);  // column 80 written: the cursor moves on at once
  EXPECT_EQ(screen.CursorColumn(), 1);
}

// The cursor rests on column 80 with nothing written there, so row 25 is not yet full; "top" still
// on row 1 shows that no scroll took place.
TEST(Console, Row25TakesSeventyNineCharactersWithoutScrolling) {
  Console screen;
  screen.MoveCursor(1, 1);
  screen.WriteText("top");
  screen.MoveCursor(25, 1);
  screen.WriteText(std::string(79, 'x'));
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 80);
  EXPECT_TRUE(HasText(screen, 1, 1, "top"));
}

// The 80th character fills row 25 and sets off the scroll: "first" is lost, "second" moves from
// row 2 to row 1, and the cursor goes to row 24, not 25.
TEST(Console, EightyCharactersOnRow25ScrollRowsOneTo24) {
  Console screen;
  screen.MoveCursor(1, 1);
  screen.WriteText("first");
  screen.MoveCursor(2, 1);
  screen.WriteText("second");
  // Set only after the first two rows are written, so that 7 on 1 in row 24 can only come from the
  // colours current at the scroll.
  screen.SetColors(7, 1);
  screen.MoveCursor(25, 1);
  screen.WriteText(std::string(80, 'x'));
  EXPECT_TRUE(HasText(screen, 1, 1, "second"));
  EXPECT_TRUE(HasText(screen, 25, 1, std::string(80, 'x')));        // row 25 stays
  EXPECT_TRUE(HasText(screen, 24, 1, std::string(80, ' '), 7, 1));  // new row in the current colours
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(Console, LineEndOnRow24Scrolls) {
  Console screen;
  screen.MoveCursor(3, 1);
  screen.WriteText("three");
  screen.MoveCursor(24, 1);
  screen.WriteText("last");
  screen.WriteLineEnd();
  EXPECT_TRUE(HasText(screen, 2, 1, "three"));
  EXPECT_TRUE(HasText(screen, 23, 1, "last"));
  EXPECT_EQ(screen.CursorRow(), 24);
}

// A text colour of 16 or more blinks in the colour 16 lower, so 20 shows as 4.
TEST(Console, ColoursAndBlinking) {
  Console screen;
  screen.SetColors(20, 9);  // blinking red on blue (9 shows as 1)
  screen.ClearScreen();
  screen.WriteText("A");
  const Cell& cell = screen.At(1, 1);
  EXPECT_EQ(cell.ShownColor(), 4);
  EXPECT_TRUE(cell.Blinking());
  EXPECT_EQ(cell.Background, 1);
  // The last cell was never written to, so its background shows that a clear fills the whole
  // screen with the current one.
  EXPECT_EQ(screen.At(25, 80).Background, 1);
  screen.SetColors(20, 3);  // setting the background keeps the blink
  screen.WriteText("B");
  EXPECT_TRUE(screen.At(1, 2).Blinking());
}

// Each value is refused with a Failure, not clamped. Background 16 is refused although 9 is
// accepted and shown as 1.
TEST(Console, OutOfRangeCallsAreFailures) {
  Console screen;
  EXPECT_THROW(screen.MoveCursor(26, 1), Failure);
  EXPECT_THROW(screen.MoveCursor(1, 81), Failure);
  EXPECT_THROW(screen.SetTextColor(32), Failure);
  EXPECT_THROW(screen.SetColors(7, 16), Failure);
}

// The rows a step marked as changed: a display copies these and no others, so
// a row changed but not marked would stay stale on the terminal.
struct MarkCase {
  const char* Name;
  int Row, Column;  // where the cursor stands before the step
  std::function<void(Console&)> Step;
  // The exact set: a row marked without need fails the test just as a missing one does.
  std::set<int> Marked;
};

TEST(Console, EachChangeMarksTheRowsItChanged) {
  std::set<int> all;
  for (int row = 1; row <= kRows; ++row) all.insert(row);
  // A scroll moves rows 1 to 24 only, so row 25 must stay unmarked.
  std::set<int> scrolled = all;
  scrolled.erase(kRows);
  // The 100 characters start on row 4 even from column 1, as they do not fit on row 3: 80 go there
  // and 20 on row 5. The rubout at column 1 of row 7 steps back into row 6.
  const MarkCase cases[] = {
      {"text that fits", 5, 75, [](Console& c) { c.WriteText("abcdef"); }, {5}},
      {"text moved to the next row", 5, 75, [](Console& c) { c.WriteText("0123456789"); }, {6}},
      {"text longer than a row", 3, 1, [](Console& c) { c.WriteText(std::string(100, 'y')); }, {4, 5}},
      {"a cursor move", 5, 1, [](Console& c) { c.MoveCursor(9, 9); }, {}},
      {"colours", 5, 1, [](Console& c) { c.SetColors(14, 1); }, {}},
      {"a line end on row 10", 10, 4, [](Console& c) { c.WriteLineEnd(); }, {}},
      {"a line end on row 24", 24, 4, [](Console& c) { c.WriteLineEnd(); }, scrolled},
      {"eighty characters on row 25", 25, 1, [](Console& c) { c.WriteText(std::string(80, 'z')); }, all},
      {"a rubout at column 1", 7, 1, [](Console& c) { c.RubOut(); }, {6}},
      {"a clear", 5, 1, [](Console& c) { c.ClearScreen(); }, all},
  };
  for (const MarkCase& step : cases) {
    SCOPED_TRACE(step.Name);
    Console screen;
    // Every row gets its own text, so a scroll changes each row it moves; equal rows would hide a
    // missing mark.
    for (int row = 1; row <= kRows; ++row) WriteAt(screen, row, 1, "row " + std::to_string(row));
    screen.MoveCursor(step.Row, step.Column);
    // Taken after the setup, whose own writes mark rows too, so only the step's marks count as
    // newer.
    const unsigned long before = screen.Version();
    const Console earlier = screen;
    step.Step(screen);
    std::set<int> marked;
    for (int row = 1; row <= kRows; ++row) {
      if (screen.RowVersion(row) > before) marked.insert(row);
      if (screen.RowText(row) != earlier.RowText(row)) {
        EXPECT_TRUE(marked.count(row)) << "row " << row;
      }
    }
    // Covers what the text comparison above cannot: rows marked needlessly, and marks on rows
    // whose text stays the same.
    EXPECT_EQ(marked, step.Marked);
  }
}

}  // namespace
}  // namespace quorven
