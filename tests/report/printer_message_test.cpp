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

TEST(HandOverPrintJob, TheReasonIsShownAsGlyphsAndCutToTheRow) {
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
      {"longer ones are cut", std::string(79, 'r') + "\xc3\xa9" + "tail", std::string(79, 'r') + "é", 5},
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
