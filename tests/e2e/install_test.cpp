// The install step: the program, its manual page and its licence under the
// prefix given, and the installed program answering.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/support/shell_command.h"
#include "e2e/support/shop_fixture.h"

namespace quorven::e2e {
namespace {

// A file that can't be opened gives an empty string, not an error, so a missing file shows up only
// in what the caller expects of the text.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Install, ProgramManualPageAndLicenceUnderThePrefix) {
  TempFolder prefix;
  // The install runs from the build tree's top folder, taken here to be the one that holds the
  // built program.
  const std::filesystem::path build = std::filesystem::path(QUORVEN_BINARY).parent_path();
  auto [log, status] = Capture("cmake --install '" + build.string() + "' --prefix '" + prefix.Path().string() + "'");
  ASSERT_EQ(status, 0) << log;

  const std::filesystem::path program = prefix.Path() / "bin/quorven";
  const std::filesystem::path manual = prefix.Path() / "share/man/man1/quorven.1";
  struct stat info {};
  ASSERT_EQ(stat(program.c_str(), &info), 0) << log;
  EXPECT_NE(info.st_mode & S_IXUSR, 0u);
  std::ifstream page(manual);
  std::string first;
  std::getline(page, first);
  // Searching backwards from position 0 can match only at the start, so 0 means the page begins
  // with this header.
  EXPECT_EQ(first.rfind(".TH QUORVEN 1 ", 0), 0u) << manual;
  const std::string purse = Slurp(prefix.Path() / "share/man/man5/quorven-purse.5");
  EXPECT_EQ(purse.rfind(".TH QUORVEN-PURSE 5 ", 0), 0u) << purse.substr(0, 80);
  EXPECT_NE(purse.find(".BR quorven (1)"), std::string::npos);
  const std::string licence = Slurp(prefix.Path() / "share/doc/quorven/LICENSE");
  // Without this, two unreadable licences would both read as empty and pass the comparison below.
  EXPECT_FALSE(licence.empty());
  EXPECT_EQ(licence, Slurp(std::filesystem::path(QUORVEN_SOURCE_DIR) / "LICENSE"));

  auto [version, version_status] = Capture("'" + program.string() + "' --version");
  EXPECT_EQ(version_status, 0);
  // The newline is part of the match, so "quorven 1.010" would fail.
  EXPECT_EQ(version.rfind("quorven 1.01\n", 0), 0u) << version;
}

}  // namespace
}  // namespace quorven::e2e
