// The selection prompt: which answers it takes, which it refuses, and its row.
#include "screens/read_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/return_item.h"
#include "support/console_grid.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::GridOf;
using testing::Look;
using testing::ScreenMatches;
using testing::Session;
using testing::ShopSpec;
using testing::Stop;

constexpr int kFore = 10;
constexpr int kAccent = 13;

// The label colour and the answer colour differ, so a grid can tell which of them wrote a blank.
const testing::Looks kLooks = {{'f', Look{.Fore = kFore}}, {'a', Look{.Fore = kAccent}}};

// A prompt with the given limit, as the category screen asks it (the return
// dialog behind "R", for a page of that many items) unless told otherwise,
// that keeps the answer it hands back.
struct Prompt : Session {
  explicit Prompt(int selection_limit, bool return_dialog = true) : limit(selection_limit) {
    run.Catalogue.ForeColor = kFore;
    run.Catalogue.AccentColor = kAccent;
    page.Count = selection_limit;
    if (return_dialog) dialog = [this] { ReturnItem(run, page); };
  }
  testing::Outcome Answer(std::string_view keys) {
    return Drive([this](Run& r) { answer = ReadSelection(r, limit, dialog); }, keys);
  }

  int limit;
  CategoryPage page;
  ReturnDialog dialog;
  // The prompt hands back 0 or more, so -1 cannot be mistaken for a result.
  Selection answer{-1, false};  // none yet
};

TEST(ReadSelection, RefusedAnswersRingTheBellAndAreReadAgain) {
  // The upper bound applies to the number as typed: 5.01 is refused even though it would round to
  // 5. At the lower end the rounded value counts, so 0.4 and 0.5 both become 0 and fail. A blank
  // after a letter spoils it, and "&H6" is read as hexadecimal 6, one past the limit.
  for (const char* answer : {"0", "X", "Dd", "quit", "-1", "d ", "q ", "r ", "6", "5.5", "5.4", "5.01", "0.4", "0.5",
                             "-0.4", "00", "1e39", "\"1\"", "&H6"}) {
    Prompt s(5);
    EXPECT_EQ(s.Answer(std::string(answer) + "\r").How, Stop::OutOfKeys) << answer;
    EXPECT_EQ(s.host.Bells, 1) << answer;
    EXPECT_EQ(s.Screen().CursorRow(), 23) << answer;
    // The cursor is back at the start of the answer, ready for the next one.
    EXPECT_EQ(s.Screen().CursorColumn(), 49) << answer;
  }
}

TEST(ReadSelection, NumbersAreTakenByTheirLeadingNumberMadeWhole) {
  struct Case {
    const char* Answer;
    float Value;
  };
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 4.5 gives 4. 0.6 passes because
  // it rounds up to 1. A comma ends the number, so "3,9" is 3, and a bare Enter is accepted as 0.
  for (Case c : {Case{"1", 1}, Case{"5", 5}, Case{"3x", 3}, Case{"3 ", 3}, Case{"3,9", 3}, Case{"  4", 4},
                 Case{"2.6", 3}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"0.6", 1}, Case{"4.5", 4}, Case{"4.6", 5},
                 Case{"&H5", 5}, Case{"1e0", 1}, Case{"", 0}}) {
    Prompt s(5);
    EXPECT_EQ(s.Answer(std::string(c.Answer) + "\r").How, Stop::Returned) << c.Answer;
    EXPECT_EQ(s.answer.SelectionValue, c.Value) << c.Answer;
    EXPECT_FALSE(s.answer.DisplayRequested) << c.Answer;
    EXPECT_EQ(s.host.Bells, 0) << c.Answer;
  }
}

TEST(ReadSelection, DisplayIsHandedBackFlagged) {
  // Blanks in front are skipped and a comma ends the answer, so " d" and "d,x" both count as the
  // letter alone.
  for (const char* answer : {"D", "d", " d", "d,x"}) {
    Prompt s(5);
    EXPECT_EQ(s.Answer(std::string(answer) + "\r").How, Stop::Returned) << answer;
    EXPECT_TRUE(s.answer.DisplayRequested) << answer;
    // Enter gives the value 0 too, so a caller has to look at the flag to tell the two apart.
    EXPECT_EQ(s.answer.SelectionValue, 0) << answer;
  }
}

TEST(ReadSelection, QuitShowsTheFarewellAndEndsTheRun) {
  for (const char* answer : {"Q", "q", " q"}) {
    Prompt s(5);
    testing::Outcome end = s.Answer(std::string(answer) + "\r");
    // The run ends inside the prompt, so ReadSelection does not return to its caller here.
    EXPECT_EQ(end.How, Stop::Ended) << answer;
    EXPECT_EQ(end.ExitStatus, 0);
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), " 3|Thank You for Using QUORVEN!")) << answer;
  }
}

TEST(ReadSelection, WithNoEntriesOnlyTheLettersAndEnterPass) {
  // 0.6 would round to 1, which is already past a limit of 0.
  for (const char* answer : {"1", "0.6"}) {
    Prompt s(0);
    EXPECT_EQ(s.Answer(std::string(answer) + "\r").How, Stop::OutOfKeys);
    EXPECT_EQ(s.host.Bells, 1);
  }
  Prompt s(0);
  // 0.4 is refused although it rounds to 0, while the bare Enter after it passes with the same
  // value; the single bell belongs to the first answer.
  EXPECT_EQ(s.Answer("0.4\r\r").How, Stop::Returned);
  EXPECT_EQ(s.host.Bells, 1);
  EXPECT_EQ(s.answer.SelectionValue, 0);
  EXPECT_FALSE(s.answer.DisplayRequested);
}

TEST(ReadSelection, ReturnOpensTheDialogOnlyWhereOneIsGiven) {
  for (const char* answer : {"R", "r"}) {
    SCOPED_TRACE(answer);
    // With the return dialog: it asks for its item, and "D" there ends it.
    Prompt with(5);
    EXPECT_EQ(with.Answer(std::string(answer) + "\rd\r3\r").How, Stop::Returned);
    EXPECT_EQ(with.answer.SelectionValue, 3);
    EXPECT_EQ(with.host.Bells, 0);
    EXPECT_TRUE(ScreenMatches(GridOf(with.Screen()), R"(
23|{f:               }                {f:INPUT SELECTION:} {a:   }
)",
                              kLooks));

    // Without one, as on the main menu: the prompt only asks again.
    Prompt without(5, false);
    EXPECT_EQ(without.Answer(std::string(answer) + "\r3\r").How, Stop::Returned);
    EXPECT_EQ(without.answer.SelectionValue, 3);
    EXPECT_EQ(without.host.Bells, 0);
    EXPECT_TRUE(ScreenMatches(GridOf(without.Screen()), R"(
23|                               {f:INPUT SELECTION:} {a:   }
)",
                              kLooks));
  }
}

TEST(ReadSelection, LabelAtColumn32AndTheAnswerFrom49) {
  Prompt s(5);
  // The answer fills columns 49 to 53 and the blanks cover 49 to 51, so 45 is left standing behind
  // the cursor.
  EXPECT_EQ(s.Answer("12345\r").How, Stop::OutOfKeys);
  // Three blanks over the start of the refused answer; its rest stays.
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
23|                               {f:INPUT SELECTION:} ‸{a:   45}
)",
                            kLooks));
  EXPECT_EQ(s.Screen().TextColor(), kAccent);

  // The answer being typed is echoed in AccentColor.
  Prompt typing(5);
  // There is no Enter, so the answer is still open and the cursor stands just behind it.
  typing.Answer("2x");
  EXPECT_TRUE(ScreenMatches(GridOf(typing.Screen()), R"(
23|                               {f:INPUT SELECTION:} {a:2x}‸
)",
                            kLooks));
}

}  // namespace
}  // namespace quorven
