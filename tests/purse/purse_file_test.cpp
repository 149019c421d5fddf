// The purse file: opened under its lock, refused when it is no sound purse,
// and replaced atomically, the old purse kept whole when a save fails.
#include "purse/purse_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "catalogue/shop_folder.h"
#include "purse/purse_text.h"
#include "support/as_nobody.h"

namespace quorven {
namespace {

namespace fs = std::filesystem;

// Reads in binary so comparisons are byte for byte. A file that can't be opened gives an empty
// string, the same as an empty file, so a test that cares whether the file is there must check
// that separately.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// FailedSaveKeepsTheOld expects exactly these contents in the file before the save that fails, so
// a test calling it must keep or write this purse first.
PurseContents Party() { return {490, false, {{2, 1, "Weapons", "Axe, battle"}, {1, 5, "Gear", "Rope"}}}; }

// A purse of 1500 purchases with long names: about 170 KB of text.
PurseContents LargePurse() {
  // 12.3f has no exact binary value, so the tests that compare this purse after reading it back
  // also check that the text form returns the very same float.
  PurseContents contents{12.3f, true, {}};
  // The number at the end makes each name distinct, from 101 to 104 characters long. The total
  // must stay well above the 64k file system of InSmallFileSystem, or the save meant to fail there
  // would fit.
  for (int i = 0; i < 1500; ++i)
    contents.Purchases.push_back({1.5f, 3, "Adventuring Gear", std::string(100, 'x') + std::to_string(i)});
  return contents;
}

// The files of the folder, by name.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  // Lock files and leftover temporaries are listed too, hidden names included, which is what lets
  // the tests notice a stray file. The iterator gives no particular order, hence the sort below.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets a new fixture and so a folder of its own, in which the purse doesn't exist yet.
// folder_ must stay declared before purse_, whose initializer uses it.
class PurseFileTest : public ::testing::Test {
 protected:
  testing::ShopFolder folder_;
  const std::string purse_ = (folder_.Path() / "party.purse").string();
};

TEST_F(PurseFileTest, APurseNotThereIsEmptyAndMadeAtTheFirstKeep) {
  PurseFile::OpenResult opened = PurseFile::Open(purse_);
  ASSERT_TRUE(opened.Purse) << PurseProblemLine(opened.Problem);
  EXPECT_FALSE(opened.Purse->Exists());
  EXPECT_EQ(opened.Contents, PurseContents{});
  EXPECT_FALSE(fs::exists(purse_));

  // Keep returns the reason for a failure, so an empty string means the purse was saved.
  EXPECT_EQ(opened.Purse->Keep(Party()), "");
  EXPECT_TRUE(opened.Purse->Exists());
  EXPECT_EQ(Slurp(purse_), WritePurseText(Party()));
  EXPECT_EQ(Entries(folder_.Path()), (std::vector<std::string>{"party.purse", "party.purse.lock"}));
  // The purse object holds the lock for as long as it lives. Without this reset the second Open in
  // the same process would be refused as in use.
  opened.Purse.reset();

  PurseFile::OpenResult again = PurseFile::Open(purse_);
  ASSERT_TRUE(again.Purse) << PurseProblemLine(again.Problem);
  EXPECT_TRUE(again.Purse->Exists());
  EXPECT_EQ(again.Contents, Party());
}

TEST_F(PurseFileTest, KeepsTheModeTheFileWasGiven) {
  PurseFile::OpenResult opened = PurseFile::Open(purse_);
  ASSERT_EQ(opened.Purse->Keep(Party()), "");
  ::chmod(purse_.c_str(), 0640);
  ASSERT_EQ(opened.Purse->Keep(LargePurse()), "");
  struct stat info;
  ASSERT_EQ(::stat(purse_.c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions, with the set-id and
  // sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Peek reads the purse while opened.Purse still holds the lock, so it works beside a run that
  // has the purse open.
  EXPECT_EQ(PurseFile::Peek(purse_).Contents, LargePurse());
}

TEST_F(PurseFileTest, ARunThroughALinkKeepsTheLinkAndSharesTheLock) {
  folder_.Write("real.purse", WritePurseText(Party()));
  fs::create_symlink(folder_.Path() / "real.purse", purse_);
  PurseFile::OpenResult opened = PurseFile::Open(purse_);
  ASSERT_TRUE(opened.Purse) << PurseProblemLine(opened.Problem);
  EXPECT_EQ(opened.Contents, Party());
  // Opening the target by its own name must meet the lock taken through the link. Were the lock
  // named after the link, two runs could write the same purse.
  EXPECT_TRUE(PurseFile::Open((folder_.Path() / "real.purse").string()).Problem.InUse);
  ASSERT_EQ(opened.Purse->Keep(LargePurse()), "");
  // Renaming a new file onto the link's path would put a regular file in its place and leave
  // real.purse with the old contents, so the save has to go to the target.
  EXPECT_TRUE(fs::is_symlink(purse_));
  EXPECT_EQ(PurseFile::Peek((folder_.Path() / "real.purse").string()).Contents, LargePurse());
}

TEST_F(PurseFileTest, ASecondRunIsRefusedWhileTheFirstHoldsThePurse) {
  PurseFile::OpenResult first = PurseFile::Open(purse_);
  ASSERT_TRUE(first.Purse);
  const PurseFile::OpenResult second = PurseFile::Open(purse_);
  EXPECT_FALSE(second.Purse);
  EXPECT_TRUE(second.Problem.InUse);
  EXPECT_EQ(PurseProblemLine(second.Problem), purse_ + " is in use by another QUORVEN run");
  // Letting go of the first purse is enough to free the lock, though the lock file itself stays in
  // the folder.
  first.Purse.reset();
  EXPECT_TRUE(PurseFile::Open(purse_).Purse);
}

TEST_F(PurseFileTest, TheLockOfARunKilledIsNoObstacle) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  // The child never returns into gtest: it opens the purse, reports one byte and sleeps until it
  // is killed. SIGKILL runs no destructors, so the lock is left as a crashed run would leave it.
  if (holder == 0) {
    PurseFile::OpenResult held = PurseFile::Open(purse_);
    const char byte = held.Purse ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  // Blocks until the child has tried to open the purse, so the checks below can't run too early.
  // With the parent's write end closed, a child that dies first gives end of file, not a hang.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(byte, 'y');
  EXPECT_TRUE(PurseFile::Open(purse_).Problem.InUse);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // waitpid has returned, so the holder is surely gone and its descriptors are closed before this
  // attempt.
  EXPECT_TRUE(PurseFile::Open(purse_).Purse);
  EXPECT_TRUE(fs::exists(purse_ + ".lock"));  // left, never removed
}

TEST_F(PurseFileTest, RefusesWhatIsNoSoundPurseAndNeverWritesIt) {
  // Line is what follows the path in the message. In the damaged case the header, money and
  // converter lines are sound and the bad quantity stands on the fourth line, hence ":4:".
  const struct {
    const char* Case;
    std::string Bytes;
    std::string Line;
  } kRefused[] = {
      {"empty", "", ":1: the file is empty: not a QUORVEN purse"},
      {"newer", "QUORVEN PURSE 2\n", ":1: a purse of a newer format version (\"2\"); this QUORVEN reads version 1"},
      {"damaged", "QUORVEN PURSE 1\nmoney 490\nconverter no\npurchase x 1 A\tB\n", ":4: quantity \"x\" is no number"},
  };
  for (const auto& refused : kRefused) {
    SCOPED_TRACE(refused.Case);
    folder_.Write("party.purse", refused.Bytes);
    const PurseFile::OpenResult opened = PurseFile::Open(purse_);
    EXPECT_FALSE(opened.Purse);
    EXPECT_EQ(PurseProblemLine(opened.Problem), purse_ + refused.Line);
    EXPECT_EQ(Slurp(purse_), refused.Bytes);
    EXPECT_EQ(PurseProblemLine(PurseFile::Peek(purse_).Problem), purse_ + refused.Line);
  }
  fs::remove(purse_);
  fs::create_directory(purse_);
  EXPECT_EQ(PurseProblemLine(PurseFile::Open(purse_).Problem), purse_ + ": is a folder, not a purse");
  // The message repeats the path as the caller gave it, trailing slash included.
  EXPECT_EQ(PurseProblemLine(PurseFile::Open(purse_ + "/").Problem), purse_ + "/: is a folder, not a purse");
  const std::string nowhere = (folder_.Path() / "no/such/party.purse").string();
  EXPECT_EQ(PurseProblemLine(PurseFile::Open(nowhere).Problem), nowhere + ": its folder: No such file or directory");
}

TEST_F(PurseFileTest, AnUnreadablePurseIsRefused) {
  folder_.Write("party.purse", WritePurseText(Party()));
  ::chmod(purse_.c_str(), 0);
  // Anyone may search and write the folder (for the lock): only the purse is refused.
  fs::permissions(folder_.Path(), fs::perms::all);
  // Root may read a file whatever its mode, so Open has to run as an unprivileged user for mode 0
  // to matter. The lambda hands back only the message text.
  EXPECT_EQ(testing::AsNobody([&] { return PurseProblemLine(PurseFile::Open(purse_).Problem); }),
            purse_ + ": Permission denied");
}

TEST_F(PurseFileTest, AReadOnlyPurseIsNotReplaced) {
  folder_.Write("party.purse", WritePurseText(Party()));
  ::chmod(purse_.c_str(), 0444);
  PurseFile::OpenResult opened = PurseFile::Open(purse_);
  ASSERT_TRUE(opened.Purse) << PurseProblemLine(opened.Problem);
  // Replacing a file by rename asks for write permission on the folder, not on the file, so the
  // system alone wouldn't stop this save. Keep has to respect the file's mode itself, for root as
  // well.
  EXPECT_EQ(opened.Purse->Keep(LargePurse()), "the purse is read-only (" + purse_ + ")");
  EXPECT_EQ(Slurp(purse_), WritePurseText(Party()));
  ::chmod(purse_.c_str(), 0644);
  EXPECT_EQ(opened.Purse->Keep(LargePurse()), "");  // tried again, and kept
  EXPECT_EQ(Slurp(purse_), WritePurseText(LargePurse()));
}

// Runs the body in a child with a mount namespace of its own and a small
// tmpfs at a fresh folder; returns what went wrong, or why it was skipped.
struct Isolated {
  // Decides how Failure is read: when true it holds the reason for skipping, otherwise what went
  // wrong, with an empty string for success.
  bool Skipped = false;
  std::string Failure;
};

// A child is needed because unshare would otherwise move the test process itself into the new
// namespace. The mount vanishes with the child. gtest failures recorded there would be lost, so
// the body returns its finding as text, sent back through a pipe.
Isolated InSmallFileSystem(const fs::path& at, const std::function<std::string(const fs::path&)>& body) {
  if (::geteuid() != 0) return {true, "a private tmpfs needs root (unshare -m)"};
  int result[2];
  if (::pipe(result) != 0) return {false, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(result[0]);
    std::string outcome;
    // The mounts are made private before the tmpfs is added, since a shared root would pass the
    // new mount on to the parent namespace. Any step refused here becomes a "skip: " outcome, not
    // a failure.
    if (::unshare(CLONE_NEWNS) != 0)
      outcome = "skip: unshare: " + std::string(std::strerror(errno));
    else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
      outcome = "skip: mount: " + std::string(std::strerror(errno));
    else
      outcome = body(at);
    // An empty outcome writes nothing and still counts as success. Leaving with _exit keeps the
    // child from running the fixture's destructors, which would remove the folder the parent still
    // uses.
    if (::write(result[1], outcome.data(), outcome.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(result[1]);
  std::string outcome;
  char buffer[512];
  // Reads until end of file, which comes only when no write end is open. That is why the parent
  // closes its own copy first.
  for (ssize_t n; (n = ::read(result[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, static_cast<size_t>(n));
  ::close(result[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Checked before the text, so a body that crashed without writing anything isn't taken for a
  // success.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {false, "the child ended badly: " + outcome};
  // 6 is the length of "skip: ", so "skip: mount: ..." is reported as "mount: ...".
  if (outcome.rfind("skip: ", 0) == 0) return {true, outcome.substr(6)};
  return {false, outcome};
}

// Checks a save that fails: the reason told, the old purse whole, no
// temporary left, and the next save tried afresh.
std::string FailedSaveKeepsTheOld(PurseFile& purse, const fs::path& file, const std::string& expected_reason) {
  const std::string before = Slurp(file);
  const std::string reason = purse.Keep(LargePurse());
  // Findings are collected rather than returned at the first one, so a single run shows everything
  // that went wrong; an empty result means all checks held.
  std::string wrong;
  if (reason.find(expected_reason) == std::string::npos) wrong += "reason \"" + reason + "\"; ";
  if (Slurp(file) != before) wrong += "the old purse changed; ";
  // The two entries are the purse and its lock file, so the folder must hold nothing else when
  // this is called.
  if (Entries(file.parent_path()).size() != 2) wrong += "a temporary was left; ";
  if (PurseFile::Peek(file.string()).Contents != Party()) wrong += "the old purse no longer reads; ";
  return wrong;
}

TEST_F(PurseFileTest, AFullFileSystemLeavesTheOldPurseWhole) {
  const fs::path mount = folder_.Path() / "small";
  fs::create_directory(mount);
  const Isolated run = InSmallFileSystem(mount, [](const fs::path& at) -> std::string {
    const fs::path file = at / "party.purse";
    PurseFile::OpenResult opened = PurseFile::Open(file.string());
    if (!opened.Purse) return "not opened: " + PurseProblemLine(opened.Problem);
    // The small purse must be saved first, so that there is an old one for the failed save to
    // spare.
    if (std::string reason = opened.Purse->Keep(Party()); !reason.empty()) return "the small purse: " + reason;
    std::string wrong = FailedSaveKeepsTheOld(*opened.Purse, file, "No space left on device (" + file.string() + ")");
    // Uses the same open purse after the failure. Space still taken by an abandoned temporary
    // could make even this small save fail.
    if (!opened.Purse->Keep(Party()).empty()) wrong += "a purse that fits was refused after; ";
    return wrong;
  });
  if (run.Skipped) GTEST_SKIP() << run.Failure;
  EXPECT_EQ(run.Failure, "");
}

TEST_F(PurseFileTest, AReadOnlyFolderLeavesTheOldPurseWhole) {
  const fs::path mount = folder_.Path() / "small";
  fs::create_directory(mount);
  if (::geteuid() != 0) {
    // Without root the folder's rights refuse the temporary.
    folder_.Write("small/party.purse", WritePurseText(Party()));
    const fs::path file = mount / "party.purse";
    // Opened while the folder is still writable, because the lock file has to be created in it.
    // Only then are the write rights taken away, so it is Keep that meets the refusal.
    PurseFile::OpenResult opened = PurseFile::Open(file.string());
    ASSERT_TRUE(opened.Purse) << PurseProblemLine(opened.Problem);
    ::chmod(mount.c_str(), 0555);
    EXPECT_EQ(FailedSaveKeepsTheOld(*opened.Purse, file, "Permission denied"), "");
    return;
  }
  // Root writes into any folder: a file system mounted read-only refuses it.
  const Isolated run = InSmallFileSystem(mount, [](const fs::path& at) -> std::string {
    const fs::path file = at / "party.purse";
    PurseFile::OpenResult opened = PurseFile::Open(file.string());
    if (!opened.Purse || !opened.Purse->Keep(Party()).empty()) return "the first purse was not kept";
    opened.Purse.reset();  // a file open for writing keeps the file system writable
    if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return std::string("skip: remount: ") + std::strerror(errno);
    // The purse still opens, its lock file opened for reading.
    PurseFile::OpenResult again = PurseFile::Open(file.string());
    // A read-only file system must not prevent opening and reading the purse; the refusal is
    // expected only from the Keep that follows.
    if (!again.Purse || again.Contents != Party()) return "it no longer opens read-only";
    std::string wrong = FailedSaveKeepsTheOld(*again.Purse, file, "Read-only file system");
    return wrong;
  });
  if (run.Skipped) GTEST_SKIP() << run.Failure;
  EXPECT_EQ(run.Failure, "");
}

}  // namespace
}  // namespace quorven
