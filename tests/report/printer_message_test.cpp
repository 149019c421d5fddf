// The hand-over of a print job: each refusal brings the printer message with
// its reason, any key tries the same job again, Esc gives up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "report/purchases_report.h"
#include "support/console_grid.h"
#include "support/fake_host.h"
#include "support/screen_check.h"

namespace quorven {
namespace {

using testing::FakeHost;
using testing::GridOf;
using testing::RowIs;
using testing::ScreenMatches;

const std::vector<std::string> kJob = {"", "ITEMS PURCHASED:", ""};

TEST(HandOverPrintJob, EachRefusalAsksToCheckThePrinterThenTriesAgain) {
  FakeHost host;
  quorven::Run run(host);
  host.PrinterAnswers = {PrintResult::Refused("No default destination."),
                         PrintResult::Refused("The printer or class does not exist.")};
  std::vector<Console> seen;
  host.BeforeKey = [&] { seen.push_back(run.Console); };
  host.Type("xy");
  EXPECT_TRUE(HandOverPrintJob(run, kJob));
  EXPECT_EQ(host.RefusedPrintJobs, 2);
  EXPECT_EQ(host.PrintJobs, std::vector<std::vector<std::string>>{kJob});
  EXPECT_EQ(host.Bells, 2);
  EXPECT_EQ(host.KeysLeft(), 0u);
  // Each message gives the reason of its own attempt, on the row below the others.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(ScreenMatches(GridOf(seen[0]), R"(
 1|Please Check Printer
 2|Press any key to Continue.
 3|(Esc gives up printing; your purchases are kept.)
 4|No default destination.
 5|‸
 6|
)"));
  EXPECT_TRUE(RowIs(seen[1], 4, "The printer or class does not exist."));
}

TEST(HandOverPrintJob, TheReasonIsShownAsGlyphsOnItsRow) {
  struct Case {
    const char* what;
    std::string reason;
    std::string row4;  // UTF-8, as the screen shows it
    int cursor_row;
  } cases[] = {
      // Control characters show as their pictures; letters code page 437 has
      // keep their accents, others become '?'; a stray byte is '?' too.
      {"controls and foreign letters",
       "Drucker \xe2\x80\x9e"
       "A\xe2\x80\x9c: \x1b[2J\tnicht bereit \xc3\xa4\xff",
       "Drucker ?A?: ←[2J○nicht bereit ä?", 5},
      {"80 characters fill the row", std::string(80, 'r'), std::string(80, 'r'), 5},
      {"no reason, no row", "", "", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    quorven::Run run(host);
    host.PrinterAnswers = {PrintResult::Refused(c.reason)};
    std::vector<Console> seen;
    host.BeforeKey = [&] { seen.push_back(run.Console); };
    host.Type(" ");
    EXPECT_TRUE(HandOverPrintJob(run, kJob));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(ScreenMatches(GridOf(seen[0]), " 4|" + c.row4 + "\n 5|\n"));
    EXPECT_EQ(seen[0].CursorRow(), c.cursor_row);
    EXPECT_EQ(seen[0].CursorColumn(), 1);
  }
}

// The printer message, and the screen as it stood when it asked for its key.
Console RefusedWith(const std::string& reason) {
  FakeHost host;
  quorven::Run run(host);
  host.PrinterAnswers = {PrintResult::Refused(reason)};
  std::vector<Console> seen;
  host.BeforeKey = [&] { seen.push_back(run.Console); };
  host.Type(" ");
  EXPECT_TRUE(HandOverPrintJob(run, kJob));
  EXPECT_EQ(seen.size(), 1u);
  return seen.empty() ? run.Console : seen[0];
}

TEST(HandOverPrintJob, ALongReasonWrapsOntoTheNextRows) {
  const std::string r79(79, 'r');
  struct Case {
    const char* what;
    std::string reason;
    std::string rows;  // from row 4, UTF-8, the cursor marked
  } cases[] = {
      {"at the last blank that fits",
       "Printing needs the CUPS library libcups.so.2, which is not installed: libcups.so.2: cannot open "
       "shared object file: No such file or directory",
       " 4|Printing needs the CUPS library libcups.so.2, which is not installed:\n"
       " 5|libcups.so.2: cannot open shared object file: No such file or directory\n"
       " 6|‸\n"},
      {"a blank just past the 80th column fits", std::string(75, 'a') + " bbbb cc",
       " 4|" + std::string(75, 'a') + " bbbb\n 5|cc\n 6|‸\n"},
      {"the blanks at a break are dropped", std::string(78, 'a') + "    " + std::string(20, 'b') + "  ",
       " 4|" + std::string(78, 'a') + "\n 5|" + std::string(20, 'b') + "\n 6|‸\n"},
      {"no blank: after 80 columns, glyph by glyph", r79 + "\xc3\xa9" + "tail", " 4|" + r79 + "é\n 5|tail\n 6|‸\n"},
      {"a blank only in front is no break", " " + std::string(90, 'x'),
       " 4| " + std::string(79, 'x') + "\n 5|" + std::string(11, 'x') + "\n 6|‸\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(ScreenMatches(GridOf(RefusedWith(c.reason)),
                              "\n 3|(Esc gives up printing; your purchases are kept.)\n" + c.rows + " 7|\n"));
  }
}

// Row 24 takes 79 columns and no line end: the screen never scrolls.
TEST(HandOverPrintJob, AReasonTooLongForTheScreenIsCutOnRow24) {
  std::string reason;
  for (char row = 'A'; row < 'A' + 22; ++row) reason += std::string(80, row);
  std::string rows = " 1|Please Check Printer\n";
  for (char row = 'A'; row <= 'T'; ++row) rows += std::to_string(row - 'A' + 4) + "|" + std::string(80, row) + "\n";
  rows += "24|" + std::string(79, 'U') + "‸\n25|\n";
  EXPECT_TRUE(ScreenMatches(GridOf(RefusedWith(reason)), rows));
}

TEST(HandOverPrintJob, EscAtThePrinterMessageGivesUp) {
  FakeHost host;
  quorven::Run run(host);
  host.PrinterAnswers = {PrintResult::Refused("Host is down")};
  host.Press(kKeyEscape);
  host.Type("x");
  EXPECT_FALSE(HandOverPrintJob(run, kJob));
  EXPECT_EQ(host.RefusedPrintJobs, 1);
  EXPECT_TRUE(host.PrintJobs.empty());
  EXPECT_EQ(host.KeysLeft(), 1u);  // nothing read after the Esc
}

// A job the print system took with a note (the last try's job printed after
// all): the note in the printer message's layout, without the bell, and any
// key goes on; the job is not handed over again.
TEST(HandOverPrintJob, ATakenJobWithANoteShowsItUntilAKey) {
  FakeHost host;
  quorven::Run run(host);
  host.PrinterAnswers = {PrintResult::Refused("The answer was lost."),
                         PrintResult::AcceptedWith("It printed \xc3\xa9.")};
  std::vector<Console> seen;
  host.BeforeKey = [&] { seen.push_back(run.Console); };
  host.Type("abc");
  EXPECT_TRUE(HandOverPrintJob(run, kJob));
  EXPECT_EQ(host.RefusedPrintJobs, 1);
  EXPECT_EQ(host.PrintJobs, std::vector<std::vector<std::string>>{kJob});
  EXPECT_EQ(host.Bells, 1);        // the refusal's only
  EXPECT_EQ(host.KeysLeft(), 1u);  // one key for the refusal, one for the note
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(ScreenMatches(GridOf(seen[1]), R"(
 1|Report Printed
 2|Press any key to Continue.
 3|It printed é.
 4|‸
 5|
)"));
}

TEST(HandOverPrintJob, ALongNoteOfATakenJobWrapsFromRow3) {
  FakeHost host;
  quorven::Run run(host);
  host.PrinterAnswers = {PrintResult::AcceptedWith(
      "The report of the last try was printed after all on the printer in the back room; it was not sent again.")};
  std::vector<Console> seen;
  host.BeforeKey = [&] { seen.push_back(run.Console); };
  host.Type(" ");
  EXPECT_TRUE(HandOverPrintJob(run, kJob));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(ScreenMatches(GridOf(seen[0]), R"(
 2|Press any key to Continue.
 3|The report of the last try was printed after all on the printer in the back
 4|room; it was not sent again.
 5|‸
)"));
}

TEST(HandOverPrintJob, ATakenJobShowsNothing) {
  FakeHost host;
  quorven::Run run(host);
  run.Console.WriteText("as it was");
  EXPECT_TRUE(HandOverPrintJob(run, kJob));
  EXPECT_EQ(host.PrintJobs, std::vector<std::vector<std::string>>{kJob});
  EXPECT_TRUE(RowIs(run.Console, 1, "as it was"));
  EXPECT_EQ(host.Bells, 0);
}

}  // namespace
}  // namespace quorven
