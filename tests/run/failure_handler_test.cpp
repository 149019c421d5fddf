// The failure handler: every failure that reaches it ends the run with its message.
#include "run/failure_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.h"
#include "support/screen_check.h"

namespace quorven {
namespace {

using testing::FakeHost;
using testing::HasText;
using testing::RowIs;

// Expects HandleFailure to leave by throwing RunEnded and hands back the status it carries. A
// normal return is recorded as a test failure and gives -1, which matches none of the statuses
// expected below; an exception of another type passes through to gtest.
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
  // Text left on row 10 shows that the handler wipes the screen and goes back to row 1 before it
  // writes.
  run.Console.MoveCursor(10, 10);
  run.Console.WriteText("old");
  EXPECT_EQ(EndStatus(run, Failure(FailureKind::FileNotFound, "QUORVEN.CFG", "not found")), 1);
  EXPECT_TRUE(RowIs(run.Console, 1, "Cannot Find QUORVEN.CFG!"));
  EXPECT_TRUE(HasText(run.Console, 1, 1, "Cannot Find QUORVEN.CFG!", 7, 0));
  EXPECT_TRUE(RowIs(run.Console, 10, ""));
  EXPECT_EQ(run.Console.CursorRow(), 2);
  EXPECT_EQ(run.Console.CursorColumn(), 1);
  EXPECT_EQ(host.Bells, 1);

  // A category file is named by the failure as QUORVEN.CFG writes it, blanks included.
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
  // Rows are 80 columns wide and "Cannot Find " takes 12, leaving 68. A name of 67 and the "!"
  // fill row 1 exactly, which moves the cursor to row 2, and the line end takes it to row 3. A
  // name of 70 does not fit in 68 columns and starts on row 2; one of 100 starts there too and
  // breaks after 80.
  for (const Case& c : cases) {
    FakeHost host;
    quorven::Run run(host);
    EXPECT_EQ(EndStatus(run, Failure(FailureKind::FileNotFound, std::string(c.length, 'n'), "not found")), 1);
    for (size_t k = 0; k < c.rows.size(); ++k)
      EXPECT_TRUE(RowIs(run.Console, static_cast<int>(k) + 1, c.rows[k])) << c.length;
    EXPECT_EQ(run.Console.CursorRow(), c.cursor_row) << c.length;
    EXPECT_EQ(run.Console.CursorColumn(), 1) << c.length;
  }
}

TEST(FailureHandler, PermanentFailuresEndWithOneLineNamingFileAndReason) {
  FakeHost host;
  quorven::Run run(host);
  EXPECT_EQ(EndStatus(run, Failure(FailureKind::PermissionDenied, "TOOLS.DAT", "permission denied")), 1);
  EXPECT_TRUE(RowIs(run.Console, 1, "TOOLS.DAT: permission denied"));
  EXPECT_EQ(EndStatus(run, Failure(FailureKind::CatalogueFormat, "QUORVEN.CFG", "more than 50 categories", 54)), 1);
  EXPECT_TRUE(RowIs(run.Console, 1, "QUORVEN.CFG line 54: more than 50 categories"));
}

}  // namespace
}  // namespace quorven
