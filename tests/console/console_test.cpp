// The console's writing rules.
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/failure.h"
#include "support/screen_check.h"

namespace quorven {
namespace {

using testing::HasText;

TEST(Console, TextThatDoesNotFitStartsOnTheNextRow) {
  Console screen;
  screen.MoveCursor(5, 75);
  screen.WriteText("0123456789");
  EXPECT_TRUE(HasText(screen, 6, 1, "0123456789"));
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 11);

  screen.MoveCursor(5, 75);
  screen.WriteText("abcdef");
  EXPECT_TRUE(HasText(screen, 5, 75, "abcdef"));
  EXPECT_EQ(screen.CursorRow(), 6);  // column 80 written: the cursor moves on at once
  EXPECT_EQ(screen.CursorColumn(), 1);
}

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

TEST(Console, EightyCharactersOnRow25ScrollRowsOneTo24) {
  Console screen;
  screen.MoveCursor(1, 1);
  screen.WriteText("first");
  screen.MoveCursor(2, 1);
  screen.WriteText("second");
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

TEST(Console, ColoursAndBlinking) {
  Console screen;
  screen.SetColors(20, 9);  // blinking red on blue (9 shows as 1)
  screen.ClearScreen();
  screen.WriteText("A");
  const Cell& cell = screen.At(1, 1);
  EXPECT_EQ(cell.ShownColor(), 4);
  EXPECT_TRUE(cell.Blinking());
  EXPECT_EQ(cell.Background, 1);
  EXPECT_EQ(screen.At(25, 80).Background, 1);
  screen.SetColors(20, 3);  // setting the background keeps the blink
  screen.WriteText("B");
  EXPECT_TRUE(screen.At(1, 2).Blinking());
}

TEST(Console, OutOfRangeCallsAreFailures) {
  Console screen;
  EXPECT_THROW(screen.MoveCursor(26, 1), Failure);
  EXPECT_THROW(screen.MoveCursor(1, 81), Failure);
  EXPECT_THROW(screen.SetTextColor(32), Failure);
  EXPECT_THROW(screen.SetColors(7, 16), Failure);
}

}  // namespace
}  // namespace quorven
