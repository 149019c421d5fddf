// The expected-screen check itself: what it accepts, what it names when a cell
// differs, and that its printed form of a screen reads back as that screen.
#include "support/screen_grid.h"

#include <gtest/gtest.h>

#include "support/console_grid.h"

namespace quorven {
namespace {

using testing::GridOf;
using testing::Look;
using testing::Looks;
using testing::ScreenMatches;
using testing::ScreenText;

// A small screen: a box corner and rule in red, a blinking yellow word, black on
// green, braces and a backslash, the cursor on row 3, column 12.
Console Sample() {
  Console screen;
  screen.ClearScreen();
  screen.SetColors(12, 0);
  WriteAt(screen, 2, 3, "\xDA\xC4\xC4\xB5");
  screen.SetColors(30, 0);
  WriteAt(screen, 2, 8, "GOLD");
  screen.SetColors(0, 2);
  WriteAt(screen, 3, 1, " {x}\\ ");
  screen.SetColors(7, 0);
  WriteAt(screen, 3, 10, "ok");
  return screen;
}

const Looks kLooks = {{'.', Look{.Fore = 7}},
                      {'r', Look{.Fore = 12}},
                      {'y', Look{.Fore = 14, .Blink = true}},
                      {'g', Look{.Fore = 0, .Back = 2}}};

constexpr const char* kSample = R"(
   2|  {r:┌──╡} {y:GOLD}
   3|{g: \{x\}\\ }   ok‸
   4|
)";

TEST(ScreenMatches, AcceptsTheScreenAsWritten) {
  Console screen = Sample();
  EXPECT_TRUE(ScreenMatches(GridOf(screen), kSample, kLooks));
  // Unlisted rows are not looked at, nor the cursor when it is not marked.
  screen.SetColors(7, 0);
  WriteAt(screen, 20, 5, "elsewhere");
  EXPECT_TRUE(ScreenMatches(GridOf(screen), R"(
 2|  {r:┌──╡} {y:GOLD}
)",
                            kLooks));
  // Without '.' in the map, text outside runs is not colour-checked.
  EXPECT_TRUE(ScreenMatches(GridOf(screen), " 2|  ┌──╡ GOLD\n 3| \\{x\\}\\\\    ok"));
}

TEST(ScreenMatches, NamesTheCellThatDiffers) {
  struct Case {
    const char* What;
    const char* Expected;
    const char* Named;  // in the failure message
  };
  const Case cases[] = {
      {"glyph", " 2|  {r:┌─═╡} {y:GOLD}", "row 2, column 5: expected '═' in colour 12 on 0, found '─'"},
      {"colour", " 2|  {y:┌──╡} {y:GOLD}",
       "row 2, column 3: expected '┌' in colour 14 on 0 blinking, found '┌' in "
       "colour 12 on 0"},
      {"blink", " 2|  {r:┌──╡} {r:GOLD}",
       "row 2, column 8: expected 'G' in colour 12 on 0, found 'G' in colour 14 "
       "on 0 blinking"},
      {"background", " 3|{r: \\{x\\}\\\\ }   ok",
       "row 3, column 1: expected ' ' in colour 12 on 0, found ' ' in "
       "colour 0 on 2"},
      {"plain text against '.'", " 2|  ┌──╡ {y:GOLD}",
       "row 2, column 3: expected '┌' in colour 7 on 0, found '┌' in "
       "colour 12 on 0"},
      {"cursor", " 3|{g: \\{x\\}\\\\ }   o‸k", "cursor: expected at row 3, column 11, found at row 3, column 12"},
      {"text beyond the row's end", " 3|{g: \\{x\\}\\\\ }", "row 3, column 10: expected ' ', found 'o'"},
      {"a blank row", " 3|{g: \\{x\\}\\\\ }   ok\n 5|x", "row 5, column 1: expected 'x'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ::testing::AssertionResult result = ScreenMatches(GridOf(Sample()), c.Expected, kLooks);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.Named), std::string::npos) << result.message();
    EXPECT_NE(std::string(result.message()).find("actual screen:\nR\"(\n 1|\n 2|  {r:┌──╡} {y:GOLD}\n"),
              std::string::npos)
        << result.message();
  }
}

TEST(ScreenMatches, ThePrintedScreenReadsBackAsTheScreen) {
  for (const Looks& given : {kLooks, Looks{}, Looks{{'r', Look{.Fore = 12}}}}) {
    Looks looks = given;
    std::string text = ScreenText(GridOf(Sample()), looks);
    EXPECT_TRUE(ScreenMatches(GridOf(Sample()), text, looks)) << text;
    // Every look has a key now: the printed form carries every colour shown.
    for (char key : {'r', 'y', 'g'}) {
      if (given.count(key)) {
        EXPECT_NE(text.find(std::string("{") + key + ":"), std::string::npos) << text;
      }
    }
  }
  Looks looks = kLooks;
  EXPECT_EQ(
      ScreenText(GridOf(Sample()), looks).rfind(" 1|\n 2|  {r:┌──╡} {y:GOLD}\n 3|{g: \\{x\\}\\\\ }   ok‸\n 4|\n", 0),
      0u);
  // A failure lists the looks the map lacks, ready to paste.
  ::testing::AssertionResult result = ScreenMatches(GridOf(Sample()), " 1|x", {{'.', Look{.Fore = 7}}});
  EXPECT_NE(std::string(result.message()).find("{'A', Look{.Fore = 12}}"), std::string::npos) << result.message();
  EXPECT_NE(std::string(result.message()).find("{'B', Look{.Fore = 14, .Blink = true}}"), std::string::npos)
      << result.message();
}

TEST(ScreenMatches, RefusesAnExpectationItCannotRead) {
  for (const char* bad :
       {"2|{q:GOLD}", "2|{r:GOLD", "2|GOLD}", "2|{r:{y:x}}", "26|x", "x|GOLD", "2|a\n2|b", "2|‸a‸", "2|{GOLD}"}) {
    ::testing::AssertionResult result = ScreenMatches(GridOf(Sample()), bad, kLooks);
    EXPECT_FALSE(result) << bad;
    EXPECT_NE(std::string(result.message()).find("cannot be read"), std::string::npos) << bad;
  }
  EXPECT_FALSE(ScreenMatches(GridOf(Sample()), " 2|" + std::string(81, 'x'), kLooks));
}

TEST(GridOf, GlyphsLooksAndCursorOfTheConsole) {
  testing::ScreenGrid grid = GridOf(Sample());
  EXPECT_EQ(grid.Rows, kRows);
  EXPECT_EQ(grid.Columns, kColumns);
  EXPECT_EQ(grid.At(2, 6).Glyph, U'\u2561');
  EXPECT_EQ(grid.At(2, 8).Shown, (Look{.Fore = 14, .Back = 0, .Blink = true}));
  EXPECT_EQ(grid.At(3, 1).Shown, (Look{.Fore = 0, .Back = 2}));
  EXPECT_EQ(grid.CursorRow, 3);
  EXPECT_EQ(grid.CursorColumn, 12);
}

}  // namespace
}  // namespace quorven
