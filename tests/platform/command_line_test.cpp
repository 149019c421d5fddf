// The command line's answers.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace quorven {
namespace {

TEST(CommandLine, KnownArgumentsAndEverythingElse) {
  EXPECT_EQ(ParseCommandLine({}).Action, CommandAction::RunShop);
  EXPECT_EQ(ParseCommandLine({"--help"}).Action, CommandAction::Help);
  EXPECT_EQ(ParseCommandLine({"--version"}).Action, CommandAction::Version);
  EXPECT_EQ(ParseCommandLine({"--check"}).Action, CommandAction::Check);
  for (auto args : std::vector<std::vector<std::string>>{{"-h"}, {"shop"}, {"--help", "--version"}, {""}})
    EXPECT_EQ(ParseCommandLine(args).Action, CommandAction::Usage) << args[0];
}

TEST(CommandLine, PrintingOptionsSayWhereTheReportGoes) {
  const CommandLine plain = ParseCommandLine({});
  EXPECT_EQ(plain.Printing.Destination, "");
  EXPECT_EQ(plain.Printing.PrintTo, "");
  EXPECT_EQ(plain.Printing.Charset, PrinterCharset::Utf8);

  const CommandLine printer = ParseCommandLine({"--printer=laser/draft", "--printer-charset=cp437"});
  ASSERT_EQ(printer.Action, CommandAction::RunShop) << printer.Problem;
  EXPECT_EQ(printer.Printing.Destination, "laser/draft");
  EXPECT_EQ(printer.Printing.Charset, PrinterCharset::Cp437);

  const CommandLine file = ParseCommandLine({"--print-to=out/reports.txt", "--printer-charset=UTF-8"});
  ASSERT_EQ(file.Action, CommandAction::RunShop) << file.Problem;
  EXPECT_EQ(file.Printing.PrintTo, "out/reports.txt");
  EXPECT_EQ(file.Printing.Charset, PrinterCharset::Utf8);
}

TEST(CommandLine, UsageMessagesSayWhatIsWrongWithoutControlBytes) {
  const std::string usage =
      "; usage: quorven [--check | --help | --version] or quorven [--printer=DEST | --print-to=FILE] "
      "[--printer-charset=cp437]\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{"--check", "\x1b[2Jx"}, "--check takes no other argument"},
      {{"\x1b[2Jx", "--check"}, "unrecognized argument '?[2Jx'"},
      {{"--help", "--version"}, "--help takes no other argument"},
      {{"--printer-charset=cp437", "--check"}, "--check takes no other argument"},
      {{"--printer"}, "--printer needs a value: --printer=DEST"},
      {{"--print-to="}, "--print-to needs a value: --print-to=FILE"},
      {{"--printer=a", "--printer=b"}, "--printer is given twice"},
      {{"--printer-charset=latin1\x07"}, "--printer-charset takes cp437 or utf-8, not 'latin1?'"},
      {{"--print-to=f", "--printer=a"}, "--printer and --print-to exclude each other"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.Action, CommandAction::Usage) << c.problem;
    EXPECT_EQ(UsageMessage(line), "quorven: " + c.problem + usage);
  }
}

TEST(CommandLine, CheckReportListsEveryProblemOrSaysThereAreNone) {
  EXPECT_EQ(CheckReport({}), "quorven: no problems found\n");
  EXPECT_EQ(CheckReport({"A.DAT:3: item line has no \"=\"", "QUORVEN.CFG:5: empty file name"}),
            "A.DAT:3: item line has no \"=\"\nQUORVEN.CFG:5: empty file name\n");
}

}  // namespace
}  // namespace quorven
