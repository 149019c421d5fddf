// The command line's answers.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace quorven {
namespace {

TEST(CommandLine, KnownArgumentsAndEverythingElse) {
  EXPECT_EQ(ParseCommandLine({}), CommandAction::RunShop);
  EXPECT_EQ(ParseCommandLine({"--help"}), CommandAction::Help);
  EXPECT_EQ(ParseCommandLine({"--version"}), CommandAction::Version);
  EXPECT_EQ(ParseCommandLine({"--check"}), CommandAction::Check);
  for (auto args : std::vector<std::vector<std::string>>{{"-h"}, {"shop"}, {"--help", "--version"}, {""}})
    EXPECT_EQ(ParseCommandLine(args), CommandAction::Usage) << args[0];
}

TEST(CommandLine, UsageMessageIsOneLineNamingTheArgumentWithoutControlBytes) {
  std::string message = UsageMessage({"--check", "\x1b[2Jx"});
  EXPECT_EQ(message, "quorven: unrecognized argument '?[2Jx'; usage: quorven [--check | --help | --version]\n");
  EXPECT_EQ(UsageMessage({"--help", "--version"}),
            "quorven: one argument at most; usage: quorven [--check | --help | --version]\n");
}

TEST(CommandLine, CheckReportListsEveryProblemOrSaysThereAreNone) {
  EXPECT_EQ(CheckReport({}), "quorven: no problems found\n");
  EXPECT_EQ(CheckReport({"A.DAT:3: item line has no \"=\"", "QUORVEN.CFG:5: empty file name"}),
            "A.DAT:3: item line has no \"=\"\nQUORVEN.CFG:5: empty file name\n");
}

}  // namespace
}  // namespace quorven
