// The command line's answers: the action and shop folder it names, the usage
// line for what it refuses, and paths made safe to print.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace quorven {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLine, ActionsAndTheShopFolder) {
  struct Case {
    Arguments arguments;
    CommandAction action;
    std::string folder;
  } cases[] = {
      {{}, CommandAction::RunShop, "."},
      {{"shops/inn"}, CommandAction::RunShop, "shops/inn"},
      {{"--check"}, CommandAction::Check, "."},
      {{"--check", "shops/inn"}, CommandAction::Check, "shops/inn"},
      {{"shops/inn", "--check"}, CommandAction::Check, "shops/inn"},
      {{"--", "-odd"}, CommandAction::RunShop, "-odd"},
      {{"--check", "--", "--help"}, CommandAction::Check, "--help"},
      {{"-"}, CommandAction::RunShop, "-"},
      {{"--help"}, CommandAction::Help, "."},
      {{"-h"}, CommandAction::Help, "."},
      {{"--version"}, CommandAction::Version, "."},
      {{"-V"}, CommandAction::Version, "."},
  };
  for (const Case& c : cases) {
    CommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.Action, c.action) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(command.Folder, c.folder) << ::testing::PrintToString(c.arguments);
  }
}

TEST(CommandLine, RefusedArgumentsGetOneUsageLineSayingWhy) {
  const std::string usage = "; usage: quorven [--check] [FOLDER] | --help | --version\n";
  struct Case {
    Arguments arguments;
    std::string message;
  } cases[] = {
      {{"-x"}, "quorven: unrecognized argument '-x'"},
      {{"--check", "--\x1b[2J\xC2\x9B"}, "quorven: unrecognized argument '--?[2J?'"},
      {{"--help", "--version"}, "quorven: '--version' takes no other argument"},
      {{"-h", "shop"}, "quorven: '-h' takes no other argument"},
      {{"--check", "-V"}, "quorven: '-V' takes no other argument"},
      {{"a", "b"}, "quorven: one shop folder at most"},
      {{""}, "quorven: empty folder name"},
  };
  for (const Case& c : cases) {
    CommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.Action, CommandAction::Usage) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(UsageMessage(command), c.message + usage);
  }
}

TEST(CommandLine, PathsArePrintedWithoutControlsOrBrokenUtf8) {
  EXPECT_EQ(ShownPath("/home/ana/Café shop"), "/home/ana/Café shop");
  EXPECT_EQ(ShownPath("a\x1b[2J\x9b"
                      "b\xC3"),
            "a?[2J?b?");
  EXPECT_EQ(ShownPath("a\xC2\x9B"
                      "b"),
            "a?b");  // a C1 control, well-formed
  EXPECT_EQ(MissingShopHint("/srv/sh\nop"),
            "quorven: cannot open QUORVEN.CFG in /srv/sh?op; name the shop's folder: quorven FOLDER\n");
}

}  // namespace
}  // namespace quorven
