// The line input, its echo and rub-out, and the entries built on it.
#include "console/line_input.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "support/fake_host.h"
#include "support/screen_check.h"

namespace quorven {
namespace {

using testing::FakeHost;
using testing::HasText;

// The keys are queued before the call, and the carriage return among them ends the read. Starting
// on row 23 keeps the closing line end from scrolling the echo away before it is checked.
TEST(ReadLine, EchoesInTheCurrentColorsAndEndsWithALineEnd) {
  Console screen;
  FakeHost host;
  screen.SetTextColor(14);
  screen.MoveCursor(23, 49);
  host.Type("ab1\r");
  EXPECT_EQ(ReadLine(screen, host), "ab1");
  EXPECT_TRUE(HasText(screen, 23, 49, "ab1", 14, 0));
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

// Backspace, Left and the rubout key each take one character, emptying "abc"; Esc then drops "xyz"
// at once, leaving only "q".
TEST(ReadLine, BackspaceLeftAndEscRubOut) {
  Console screen;
  FakeHost host;
  screen.MoveCursor(11, 35);
  host.Type("abc\b");
  host.Press(kKeyLeft);
  host.Press(kKeyRubout);
  host.Type(
      "xyz\x1b"
      "q");
  host.Press(kKeyUp);  // ignored
  host.Press(kKeyFunction);
  host.Press(kKeyTab);
  host.Type("\r");
  EXPECT_EQ(ReadLine(screen, host), "q");
  // The blanks after "q" show that rubbed-out characters also leave the screen.
  EXPECT_TRUE(HasText(screen, 11, 35, "q     "));
}

TEST(ReadLine, TakesAtMost255Characters) {
  Console screen;
  FakeHost host;
  screen.MoveCursor(1, 1);
  host.Type(std::string(255, 'a') + "b\r");
  std::string line = ReadLine(screen, host);
  EXPECT_EQ(line, std::string(255, 'a'));
  // From row 1, 255 characters fill three rows of 80 and 15 columns of row 4, so a 256th would
  // stand in column 16.
  EXPECT_EQ(screen.At(4, 16).Char, ' ');  // the 256th is not echoed
  EXPECT_EQ(screen.At(4, 15).Char, 'a');
}

// After an opening quote, commas no longer end the field and the last character is dropped,
// whatever it is: "x,y gives "x, with the quote kept.
TEST(FirstField, TextEntryRules) {
  struct Case {
    const char* line;
    const char* field;
  } cases[] = {
      {"  d", "d"}, {"d ", "d "}, {"a,b", "a"}, {"\"x\"", "\"x"}, {"\"x,y", "\"x,"},
      {"", ""},     {"   ", ""},  {"\"", "\""}, {",a", ""},       {" 2", "2"},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstField(c.line), c.field) << '"' << c.line << '"';
}

TEST(ReadNumberEntry, ReadsTheWholeLine) {
  Console screen;
  FakeHost host;
  host.Type("3 pieces\r\r");
  EXPECT_EQ(ReadNumberEntry(screen, host), 3);
  // The 0 comes from the second, empty line, so " pieces" went with the first.
  EXPECT_EQ(ReadNumberEntry(screen, host), 0);
}

TEST(WaitForKey, AnyKeyCounts) {
  FakeHost host;
  host.Press(kKeyFunction);
  WaitForKey(host);
  EXPECT_EQ(host.KeysLeft(), 0u);
}

}  // namespace
}  // namespace quorven
