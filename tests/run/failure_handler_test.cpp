// The failure handler: which failures end the run, which are tried again.
#include "run/failure_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "support/console_grid.h"
#include "support/fake_host.h"
#include "support/screen_check.h"

namespace quorven {
namespace {

using testing::FakeHost;
using testing::GridOf;
using testing::HasText;
using testing::RowIs;
using testing::ScreenMatches;

int EndStatus(quorven::Run& run, const Failure& failure) {
  try {
    HandleFailure(run, failure);
  } catch (const RunEnded& ended) {
    return ended.ExitStatus;
  }
  ADD_FAILURE() << "the run did not end";
  return -1;
}

TEST(FailureHandler, MissingFilesEndTheRunNamingTheFile) {
  FakeHost host;
  quorven::Run run(host);
  run.Console.MoveCursor(10, 10);
  run.Console.WriteText("old");
  EXPECT_EQ(EndStatus(run, Failure(FailureKind::FileNotFound, "QUORVEN.CFG", "not found")), 1);
  EXPECT_TRUE(RowIs(run.Console, 1, "Cannot Find QUORVEN.CFG!"));
  EXPECT_TRUE(HasText(run.Console, 1, 1, "Cannot Find QUORVEN.CFG!", 7, 0));
  EXPECT_TRUE(RowIs(run.Console, 10, ""));
  EXPECT_EQ(run.Console.CursorRow(), 2);
  EXPECT_EQ(run.Console.CursorColumn(), 1);
  EXPECT_EQ(host.Bells, 1);

  run.ConfigFileOpened = true;
  run.Catalogue.CategoryFiles[3] = "armour.dat  ";  // as written, blanks included
  run.LoadingCategory = 3;
  EXPECT_EQ(EndStatus(run, Failure(FailureKind::FileNotFound, "armour.dat  ", "not found")), 1);
  EXPECT_TRUE(RowIs(run.Console, 1, "Cannot Find armour.dat  !"));
}

TEST(FailureHandler, ALongMissingNameIsFittedToTheRowsOnItsOwn) {
  // "Cannot Find ", the name and "!" are three texts, each fitted to the rest of the row.
  struct Case {
    size_t length;
    std::vector<std::string> rows;
    int cursor_row;
  } cases[] = {
      {67, {"Cannot Find " + std::string(67, 'n') + "!"}, 3},
      {68, {"Cannot Find " + std::string(68, 'n'), "!"}, 3},
      {70, {"Cannot Find ", std::string(70, 'n') + "!"}, 3},
      {100, {"Cannot Find ", std::string(80, 'n'), std::string(20, 'n') + "!"}, 4},
  };
  for (const Case& c : cases) {
    FakeHost host;
    quorven::Run run(host);
    run.ConfigFileOpened = true;
    run.Catalogue.CategoryFiles[1] = std::string(c.length, 'n');
    run.LoadingCategory = 1;
    EXPECT_EQ(EndStatus(run, Failure(FailureKind::FileNotFound, run.Catalogue.CategoryFiles[1], "not found")), 1);
    for (size_t k = 0; k < c.rows.size(); ++k)
      EXPECT_TRUE(RowIs(run.Console, static_cast<int>(k) + 1, c.rows[k])) << c.length;
    EXPECT_EQ(run.Console.CursorRow(), c.cursor_row) << c.length;
    EXPECT_EQ(run.Console.CursorColumn(), 1) << c.length;
  }
}

TEST(FailureHandler, PermanentFailuresEndWithOneLineNamingFileAndReason) {
  FakeHost host;
  quorven::Run run(host);
  run.ConfigFileOpened = true;
  EXPECT_EQ(EndStatus(run, Failure(FailureKind::PermissionDenied, "TOOLS.DAT", "permission denied")), 1);
  EXPECT_TRUE(RowIs(run.Console, 1, "TOOLS.DAT: permission denied"));
  EXPECT_EQ(EndStatus(run, Failure(FailureKind::CatalogueFormat, "QUORVEN.CFG", "more than 50 categories", 54)), 1);
  EXPECT_TRUE(RowIs(run.Console, 1, "QUORVEN.CFG line 54: more than 50 categories"));
}

// Hands "job" over under the handler, as the printed report does.
void PrintUnderHandler(quorven::Run& run, int& attempts) {
  Attempt(run, [&] {
    ++attempts;
    const PrintResult result = run.Host.SubmitPrintJob("job");
    if (!result.Taken) throw Failure(FailureKind::PrinterTimeOut, "", result.Reason);
  });
}

TEST(FailureHandler, PrinterTimeOutAsksToCheckThePrinterThenTriesAgain) {
  FakeHost host;
  quorven::Run run(host);
  host.PrinterAnswers = {PrintResult::Refused("No default destination."),
                         PrintResult::Refused("The printer or class does not exist.")};
  std::vector<Console> seen;
  host.BeforeKey = [&] { seen.push_back(run.Console); };
  host.Type("xy");
  int attempts = 0;
  PrintUnderHandler(run, attempts);
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(host.PrintJobs.size(), 1u);
  EXPECT_EQ(host.Bells, 2);
  // Each message gives the reason of its own attempt, on the row below the others.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(ScreenMatches(GridOf(seen[0]), R"(
 1|Please Check Printer
 2|Press any key to Continue.
 3|(Esc gives up printing; your purchases are kept.)
 4|No default destination.
 5|‸
)"));
  EXPECT_TRUE(RowIs(seen[1], 4, "The printer or class does not exist."));
}

TEST(FailureHandler, TheReasonIsShownAsGlyphsAndCutToTheRow) {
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
    int attempts = 0;
    PrintUnderHandler(run, attempts);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(ScreenMatches(GridOf(seen[0]), " 4|" + c.row4 + "\n 5|\n"));
    EXPECT_EQ(seen[0].CursorRow(), c.cursor_row);
    EXPECT_EQ(seen[0].CursorColumn(), 1);
  }
}

TEST(FailureHandler, EscAtThePrinterMessageGivesUp) {
  FakeHost host;
  quorven::Run run(host);
  host.PrinterAnswers = {PrintResult::Refused("Host is down")};
  host.Press(kKeyEscape);
  int attempts = 0;
  EXPECT_THROW(PrintUnderHandler(run, attempts), PrintingAbandoned);
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(host.PrintJobs.empty());
}

}  // namespace
}  // namespace quorven
