// The Debian package: built by CPack from this build, its fields, the files it
// holds, and the program extracted from it answering on its own sample shop.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "e2e/support/shop_fixture.h"

namespace quorven::e2e {
namespace {

namespace fs = std::filesystem;

// The command's standard output (and error) and its exit status (-1 when it did not exit).
std::pair<std::string, int> Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {out, -1};
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  int status = pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(Package, HoldsTheProgramItsPagesAndTheSampleShopAndRunsFromThere) {
  TempFolder work;
  const fs::path build = fs::path(QUORVEN_BINARY).parent_path();
  auto [log, built] =
      Capture("cpack -G DEB --config " + Quoted(build / "CPackConfig.cmake") + " -B " + Quoted(work.Path() / "out"));
  ASSERT_EQ(built, 0) << log;
  fs::path deb;
  for (const fs::directory_entry& entry : fs::directory_iterator(work.Path() / "out"))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_EQ(deb.filename().string().rfind("quorven_1.01_", 0), 0u) << log;

  auto [fields, read] = Capture("dpkg-deb -f " + Quoted(deb) + " Package Version Section Depends Recommends");
  EXPECT_EQ(read, 0) << fields;
  EXPECT_NE(fields.find("Package: quorven\n"), std::string::npos) << fields;
  EXPECT_NE(fields.find("Version: 1.01\n"), std::string::npos) << fields;
  for (const char* library : {"libc6 ", "libncursesw6 ", "libstdc++6 "})
    EXPECT_NE(fields.find(library), std::string::npos) << library << " in " << fields;
  // The print library is loaded only to print: recommended, not a dependency.
  const size_t recommends = fields.find("Recommends: ");
  ASSERT_NE(recommends, std::string::npos) << fields;
  EXPECT_EQ(fields.substr(0, recommends).find("libcups2"), std::string::npos) << fields;
  EXPECT_NE(fields.find("libcups2", recommends), std::string::npos) << fields;

  const fs::path root = work.Path() / "root";
  auto [extract_log, extracted] = Capture("dpkg-deb -x " + Quoted(deb) + " " + Quoted(root));
  ASSERT_EQ(extracted, 0) << extract_log;
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  std::set<std::string> expected = {"usr/bin/quorven", "usr/share/man/man1/quorven.1",
                                    "usr/share/doc/quorven/README.md"};
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QUORVEN_SOURCE_DIR) / "examples/shop"))
    expected.insert("usr/share/doc/quorven/examples/shop/" + entry.path().filename().string());
  EXPECT_EQ(files, expected);

  const fs::path program = root / "usr/bin/quorven";
  auto [version, version_status] = Capture(Quoted(program) + " --version");
  EXPECT_EQ(version_status, 0);
  EXPECT_EQ(version.rfind("quorven 1.01\n", 0), 0u) << version;
  auto [check, check_status] =
      Capture(Quoted(program) + " --check " + Quoted(root / "usr/share/doc/quorven/examples/shop"));
  EXPECT_EQ(check_status, 0);
  EXPECT_EQ(check, "quorven: no problems found\n");
}

}  // namespace
}  // namespace quorven::e2e
