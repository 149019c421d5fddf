// The Debian package: built by CPack from this build, its fields, the files it
// holds in Debian's places for a game, its changelog, copyright and compressed
// manual page, the program extracted from it answering on its own sample shop,
// and lintian's verdict on it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "e2e/support/shell_command.h"
#include "e2e/support/shop_fixture.h"

namespace quorven::e2e {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a gzip file's header says of how it was made: Debian wants the best
// compression and neither the file's name nor a time inside, as gzip -9n makes.
struct GzipHeader {
  bool Gzip = false;
  bool Named = false;
  bool Timed = false;
  bool Best = false;
};

GzipHeader HeaderOf(const fs::path& path) {
  const std::string bytes = Slurp(path).substr(0, 10);
  GzipHeader header;
  if (bytes.size() < 10) return header;
  header.Gzip = bytes[0] == '\x1f' && bytes[1] == '\x8b' && bytes[2] == 8;
  header.Named = (bytes[3] & 0x08) != 0;
  header.Timed = bytes.substr(4, 4) != std::string(4, '\0');
  header.Best = bytes[8] == 2;
  return header;
}

// The package, built once for the suite into a folder of its own and
// extracted there.
class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_ = std::make_unique<TempFolder>();
    const fs::path build = fs::path(QUORVEN_BINARY).parent_path();
    auto [log, built] =
        Capture("cpack -G DEB --config " + Quoted(build / "CPackConfig.cmake") + " -B " + Quoted(work_->Path() / "out"),
                Streams::OutputAndError);
    build_log_ = log;
    if (built != 0) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(work_->Path() / "out"))
      if (entry.path().extension() == ".deb") deb_ = entry.path();
    if (!deb_.empty()) Capture("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(Root()), Streams::OutputAndError);
  }
  static void TearDownTestSuite() { work_.reset(); }

  void SetUp() override { ASSERT_FALSE(deb_.empty()) << build_log_; }

  static fs::path Root() { return work_->Path() / "root"; }
  static std::string Field(const std::string& name) {
    auto [value, status] = Capture("dpkg-deb -f " + Quoted(deb_) + " " + name, Streams::OutputAndError);
    return status == 0 ? value : "";
  }

  static std::unique_ptr<TempFolder> work_;
  static std::string build_log_;
  static fs::path deb_;
};

std::unique_ptr<TempFolder> Package::work_;
std::string Package::build_log_;
fs::path Package::deb_;

TEST_F(Package, HoldsTheGameItsPagesAndTheSampleShopAndRunsFromThere) {
  EXPECT_EQ(deb_.filename().string().rfind("quorven_1.01-1_", 0), 0u) << deb_;
  EXPECT_EQ(Field("Package"), "quorven\n");
  EXPECT_EQ(Field("Version"), "1.01-1\n");
  EXPECT_EQ(Field("Section"), "games\n");
  const std::string depends = Field("Depends");
  for (const char* library : {"libc6 ", "libtinfo6 ", "libstdc++6 "})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  // The terminal is drawn through terminfo alone: curses is not linked.
  EXPECT_EQ(depends.find("libncursesw"), std::string::npos) << depends;
  // The print library is loaded only to print: recommended, not a dependency.
  EXPECT_EQ(depends.find("libcups2"), std::string::npos) << depends;
  EXPECT_NE(Field("Recommends").find("libcups2"), std::string::npos) << Field("Recommends");
  // The description is one text, its lines as written, no list joined with ";".
  EXPECT_EQ(Field("Description")
                .rfind("full-screen shopping tool for AD&D players and referees\n"
                       " QUORVEN runs a shop on a DOS-style text screen of 25 x 80: enter the party's\n"
                       " money,",
                       0),
            0u)
      << Field("Description");
  EXPECT_EQ(Field("Description").find(';'), std::string::npos);

  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Root()))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), Root()).string());
  std::set<std::string> expected = {"usr/games/quorven",
                                    "usr/share/man/man6/quorven.6.gz",
                                    "usr/share/man/man5/quorven-purse.5.gz",
                                    "usr/share/doc/quorven/README.md",
                                    "usr/share/doc/quorven/docs/performance.md",
                                    "usr/share/doc/quorven/changelog.Debian.gz",
                                    "usr/share/doc/quorven/copyright",
                                    "usr/share/lintian/overrides/quorven"};
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QUORVEN_SOURCE_DIR) / "examples/shop"))
    expected.insert("usr/share/doc/quorven/examples/shop/" + entry.path().filename().string());
  EXPECT_EQ(files, expected);
  EXPECT_FALSE(fs::exists(Root() / "usr/bin"));

  const fs::path program = Root() / "usr/games/quorven";
  auto [version, version_status] = Capture(Quoted(program) + " --version", Streams::OutputAndError);
  EXPECT_EQ(version_status, 0);
  EXPECT_EQ(version.rfind("quorven 1.01\n", 0), 0u) << version;
  auto [check, check_status] = Capture(
      Quoted(program) + " --check " + Quoted(Root() / "usr/share/doc/quorven/examples/shop"), Streams::OutputAndError);
  EXPECT_EQ(check_status, 0);
  EXPECT_EQ(check, "quorven: no problems found\n");
}

TEST_F(Package, ChangelogAndManualPageCompressedAsDebianAsks) {
  for (const char* name : {"usr/share/doc/quorven/changelog.Debian.gz", "usr/share/man/man6/quorven.6.gz",
                           "usr/share/man/man5/quorven-purse.5.gz"}) {
    const GzipHeader header = HeaderOf(Root() / name);
    EXPECT_TRUE(header.Gzip) << name;
    EXPECT_FALSE(header.Named) << name;
    EXPECT_FALSE(header.Timed) << name;
    EXPECT_TRUE(header.Best) << name;
  }
  // The changelog's latest entry is the package's version.
  auto [changelog, read] =
      Capture("gzip -dc " + Quoted(Root() / "usr/share/doc/quorven/changelog.Debian.gz"), Streams::OutputAndError);
  ASSERT_EQ(read, 0) << changelog;
  std::string version = Field("Version");
  version.pop_back();
  EXPECT_EQ(changelog.substr(0, changelog.find('\n')), "quorven (" + version + ") unstable; urgency=medium");
  auto [manual, unpacked] =
      Capture("gzip -dc " + Quoted(Root() / "usr/share/man/man6/quorven.6.gz"), Streams::OutputAndError);
  ASSERT_EQ(unpacked, 0) << manual;
  EXPECT_EQ(manual.rfind(".TH QUORVEN 6 ", 0), 0u) << manual.substr(0, 80);
  // The purse's format in section 5, naming the program where the package puts it.
  auto [purse, purse_unpacked] =
      Capture("gzip -dc " + Quoted(Root() / "usr/share/man/man5/quorven-purse.5.gz"), Streams::OutputAndError);
  ASSERT_EQ(purse_unpacked, 0) << purse;
  EXPECT_EQ(purse.rfind(".TH QUORVEN-PURSE 5 ", 0), 0u) << purse.substr(0, 80);
  EXPECT_NE(purse.find(".BR quorven (6)"), std::string::npos);
  EXPECT_EQ(purse.find("quorven (1)"), std::string::npos);
}

// The copyright file in Debian's machine-readable form, its Expat licence the
// text of LICENSE word for word.
TEST_F(Package, CopyrightFileCarriesTheLicence) {
  const std::string copyright = Slurp(Root() / "usr/share/doc/quorven/copyright");
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 The QUORVEN developers\nLicense: Expat\n"), std::string::npos)
      << copyright;

  const std::string stand_alone = "\nLicense: Expat\n";
  const size_t start = copyright.rfind(stand_alone);
  ASSERT_NE(start, std::string::npos);
  std::istringstream lines(copyright.substr(start + stand_alone.size()));
  std::string text, line;
  while (std::getline(lines, line)) text += (line == " ." ? "" : line.substr(1)) + "\n";

  const std::string licence = Slurp(fs::path(QUORVEN_SOURCE_DIR) / "LICENSE");
  EXPECT_EQ(licence.rfind("MIT License\n\nCopyright (c) 2026 The QUORVEN developers\n\n", 0), 0u) << licence;
  EXPECT_EQ(text, licence.substr(licence.find("Permission is hereby granted")));
}

TEST_F(Package, LintianFindsNothing) {
  if (Capture("command -v lintian", Streams::OutputAndError).second != 0) GTEST_SKIP() << "lintian is not installed";
  // Informational tags count too where the build is fortified, as the
  // package's is: the hardening ones (bind now, fortify) are among them. The
  // sanitizers' build has no fortify.
  const bool fortified = QUORVEN_FORTIFIED;
  auto [report, status] = Capture("lintian --display-info --allow-root " + Quoted(deb_), Streams::OutputAndError);
  std::istringstream lines(report);
  std::string line, tags;
  while (std::getline(lines, line))
    if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0 || (fortified && line.rfind("I: ", 0) == 0))
      tags += line + "\n";
  EXPECT_EQ(tags, "");
  EXPECT_EQ(status, 0) << report;
}

}  // namespace
}  // namespace quorven::e2e
