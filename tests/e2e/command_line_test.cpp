// The real program's command line: --help and --version on standard output,
// --check listing a shop's problems, and a bad argument refused, none of them
// touching the terminal.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/shop_fixture.h"

namespace quorven::e2e {
namespace {

struct Outcome {
  std::string Out;
  std::string Err;
  int Status = -1;
};

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program in the folder with no terminal at all: standard input from
// /dev/null, the outputs to files, TERM unset, so that starting curses would fail.
Outcome RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  TempFolder outputs;
  const std::filesystem::path out = outputs.Path() / "out", err = outputs.Path() / "err";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || o < 0 || e < 0) _exit(126);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    unsetenv("TERM");
    std::vector<char*> argv{const_cast<char*>(QUORVEN_BINARY)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(QUORVEN_BINARY, argv.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.Status = WEXITSTATUS(status);
  outcome.Out = Slurp(out);
  outcome.Err = Slurp(err);
  return outcome;
}

TEST(ProgramArguments, HelpAndVersionOnStandardOutput) {
  TempFolder empty;  // no shop: neither needs one
  Outcome help = RunProgram({"--help"}, empty.Path());
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.rfind("Usage: quorven [FOLDER]\n  or:  quorven --check [FOLDER]\n", 0), 0u) << help.Out;
  EXPECT_NE(help.Out.find("--check"), std::string::npos);
  EXPECT_EQ(help.Err, "");
  EXPECT_EQ(help.Out.find('\x1b'), std::string::npos);

  Outcome version = RunProgram({"--version"}, empty.Path());
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.substr(0, version.Out.find('\n')), "quorven 1.01");
  EXPECT_EQ(version.Err, "");

  EXPECT_EQ(RunProgram({"-h"}, empty.Path()).Out, help.Out);
  EXPECT_EQ(RunProgram({"-V"}, empty.Path()).Out, version.Out);
}

TEST(ProgramArguments, OtherArgumentsGetOneUsageLineAndStatus2) {
  TempFolder empty;
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-x"}, {"a", "b"}, {"--help", "--version"}, {"--check", "-V"}}) {
    Outcome outcome = RunProgram(arguments, empty.Path());
    EXPECT_EQ(outcome.Status, 2) << arguments[0];
    EXPECT_EQ(outcome.Out, "");
    ASSERT_FALSE(outcome.Err.empty()) << arguments[0];
    EXPECT_EQ(outcome.Err.find('\n'), outcome.Err.size() - 1) << outcome.Err;
    EXPECT_NE(outcome.Err.find("usage: quorven"), std::string::npos) << outcome.Err;
  }
}

TEST(ProgramArguments, WithoutATerminalTheShopIsNotStarted) {
  TempFolder shop;
  WriteSmallShop(shop);
  Outcome outcome = RunProgram({}, shop.Path());
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Out, "");
  EXPECT_EQ(outcome.Err, "quorven: standard input is not a terminal\n");
}

TEST(ProgramArguments, CheckListsEveryProblemAndExitsWith1) {
  TempFolder shop;
  shop.WriteFile("QUORVEN.CFG", DosLines({"Colour 14", "Accent 44", "-", "WEAPONS.DAT", "LOST.DAT"}));
  shop.WriteFile("WEAPONS.DAT", DosLines({"Weapons", "Dagger=2", "Club", "Net^x=1"}));
  Outcome outcome = RunProgram({"--check"}, shop.Path());
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Out,
            "QUORVEN.CFG:2: error: accent colour 44 is outside 0 to 31\n"
            "WEAPONS.DAT:3: error: item line has no \"=\"\n"
            "WEAPONS.DAT:4: error: item line has \"^\" before \"=\"\n"
            "QUORVEN.CFG:5: error: LOST.DAT: not found\n"
            "quorven: 4 errors, 0 warnings\n");
  EXPECT_EQ(outcome.Err, "");

  TempFolder nothing;
  Outcome missing = RunProgram({"--check"}, nothing.Path());
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Out, "QUORVEN.CFG: error: not found\nquorven: 1 error, 0 warnings\n");
}

TEST(ProgramArguments, CheckPassesTheSoundSampleShop) {
  Outcome outcome = RunProgram({"--check"}, std::filesystem::path(QUORVEN_SOURCE_DIR) / "examples/shop");
  EXPECT_EQ(outcome.Status, 0) << outcome.Out;
  EXPECT_EQ(outcome.Out, "quorven: no problems found\n");
}

}  // namespace
}  // namespace quorven::e2e
