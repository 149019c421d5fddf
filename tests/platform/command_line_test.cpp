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

TEST(CommandLine, UsageMessageIsOneLineWithoutControlBytes) {
  std::string message = UsageMessage("\x1b[2Jx");
  EXPECT_EQ(message.find('\x1b'), std::string::npos);
  EXPECT_EQ(message.find('\n'), message.size() - 1);
}

}  // namespace
}  // namespace quorven
