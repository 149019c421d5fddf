// The title and farewell screens, cell by cell.
#include <gtest/gtest.h>

#include "run/run_constants.h"
#include "screens/farewell_screen.h"
#include "screens/title_screen.h"
#include "support/fake_host.h"
#include "support/screen_check.h"

namespace quorven {
namespace {

using testing::FakeHost;
using testing::HasText;
using testing::RowIs;

std::string Repeat(int n, char c) { return std::string(n, c); }

TEST(TitleScreen, BoxesAndTextsInTheirFixedColours) {
  FakeHost host;
  quorven::Run run(host);
  SetRunConstants(run);
  run.Catalogue.ForeColor = 2;  // the configuration does not colour the title screen
  run.Catalogue.AccentColor = 30;
  host.Type("x");
  ShowTitleScreen(run);
  const Console& s = run.Console;
  EXPECT_EQ(host.KeysLeft(), 0u);

  EXPECT_TRUE(RowIs(s, 3, Repeat(35, ' ') + '\xDA' + Repeat(9, '\xC4') + '\xBF'));
  EXPECT_TRUE(HasText(s, 4, 1, Repeat(35, '\xCD') + '\xB5', 12, 0));
  EXPECT_TRUE(HasText(s, 4, 46, '\xC6' + Repeat(32, '\xCD'), 12, 0));
  EXPECT_TRUE(RowIs(s, 5, Repeat(35, ' ') + '\xC0' + Repeat(9, '\xC4') + '\xD9'));
  EXPECT_TRUE(HasText(s, 3, 36, '\xDA' + Repeat(9, '\xC4') + '\xBF', 12, 0));
  EXPECT_TRUE(RowIs(s, 17, Repeat(33, ' ') + '\xDA' + Repeat(14, '\xC4') + '\xBF'));
  EXPECT_TRUE(RowIs(s, 19, Repeat(33, ' ') + '\xC0' + Repeat(14, '\xC4') + '\xD9'));
  EXPECT_TRUE(HasText(s, 18, 1, Repeat(33, '\xCD') + '\xB5', 12, 0));
  EXPECT_TRUE(HasText(s, 18, 49, '\xC6' + Repeat(29, '\xCD'), 12, 0));
  EXPECT_EQ(s.At(4, 79).Char, ' ');  // the middle rows span columns 1-78

  EXPECT_TRUE(HasText(s, 4, 37, " QUORVEN ", -1, 0));
  EXPECT_TRUE(HasText(s, 4, 38, "QUORVEN", 11, 0));
  EXPECT_TRUE(HasText(s, 18, 35, " VERSION 1.01 "));
  EXPECT_TRUE(HasText(s, 18, 36, "VERSION 1.01", 11, 0));
  EXPECT_TRUE(HasText(s, 9, 37, "ADVANCED", 11, 0));
  EXPECT_TRUE(HasText(s, 10, 32, "DUNGEONS & DRAGONS (tm)", 11, 0));
  EXPECT_TRUE(HasText(s, 12, 32, "SHOPPING  DATABASE", 11, 0));
  EXPECT_TRUE(HasText(s, 14, 32, std::string("By ") + kAuthorCredit, 11, 0));
  EXPECT_NE(s.RowText(22).find_first_not_of(' '), std::string::npos);  // the ownership notice
  EXPECT_EQ(s.TextColor(), 11);
}

TEST(FarewellScreen, InTheConfiguredColoursWithTheCursorLeftOnRow15) {
  FakeHost host;
  quorven::Run run(host);
  SetRunConstants(run);
  run.Catalogue.ForeColor = 10;
  run.Catalogue.AccentColor = 14;
  ShowFarewellScreen(run);
  const Console& s = run.Console;
  EXPECT_TRUE(HasText(s, 3, 1, "Thank You for Using ", 10, 0));
  EXPECT_TRUE(HasText(s, 3, 21, "QUORVEN!", 14, 0));
  EXPECT_TRUE(HasText(s, 5, 1, "Please send any Comments, Suggestions, or Problems to:", 10, 0));
  EXPECT_TRUE(HasText(s, 7, 1, kAuthorCredit, 14, 0));
  EXPECT_TRUE(HasText(s, 8, 1, kAddressLines[0], 14, 0));
  EXPECT_TRUE(HasText(s, 9, 1, kAddressLines[1], 14, 0));
  EXPECT_TRUE(HasText(s, 11, 1, "Or leave a message on:", 10, 0));
  EXPECT_TRUE(HasText(s, 13, 1, kMessageBoardLine, 14, 0));
  for (int row : {1, 2, 4, 6, 10, 12, 14, 15, 16, 24, 25}) EXPECT_TRUE(RowIs(s, row, ""));
  EXPECT_EQ(s.CursorRow(), 15);
  EXPECT_EQ(s.CursorColumn(), 1);
  EXPECT_EQ(s.TextColor(), 7);
}

}  // namespace
}  // namespace quorven
