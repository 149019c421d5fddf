// The command line's answers: the action and shop folder it names, the usage
// line for what it refuses, and paths made safe to print.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace quorven {
namespace {

using Arguments = std::vector<std::string>;

// Without a folder the current one is used, and --check may stand before or after the name.
// Everything after "--" is a folder name even if it looks like an option, while a lone "-" is a
// name without it.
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

// A refusal is an ordinary result with the action Usage, from which UsageMessage builds the whole
// line. An option that must stand alone is refused wherever it stands, and the message names that
// option, not its companion.
TEST(CommandLine, RefusedArgumentsGetOneUsageLineSayingWhy) {
  const std::string usage =
      "; usage: quorven [--printer=DEST | --print-to=FILE] [--printer-charset=cp437] [FOLDER] | --check [FOLDER] | "
      "--help | --version\n";
  struct Case {
    Arguments arguments;
    // Holds only the part before the shared usage text. Arguments are quoted in it with their
    // controls replaced: the two bytes C2 9B form one character and so become a single "?".
    std::string message;
  } cases[] = {
      {{"-x"}, "quorven: unrecognized argument '-x'"},
      {{"--check", "--\x1b[2J\xC2\x9B"}, "quorven: unrecognized argument '--?[2J?'"},
      {{"--help", "--version"}, "quorven: '--version' takes no other argument"},
      {{"-h", "shop"}, "quorven: '-h' takes no other argument"},
      {{"--check", "-V"}, "quorven: '-V' takes no other argument"},
      {{"a", "b"}, "quorven: one shop folder at most"},
      {{""}, "quorven: empty folder name"},
      {{"--printer"}, "quorven: --printer needs a value: --printer=DEST"},
      {{"--print-to=", "shop"}, "quorven: --print-to needs a value: --print-to=FILE"},
      {{"--printer=a", "--printer=b"}, "quorven: --printer is given twice"},
      {{"--printer-charset=latin1\x07"}, "quorven: --printer-charset takes cp437 or utf-8, not 'latin1?'"},
      {{"--print-to=f", "--printer=a"}, "quorven: --printer and --print-to exclude each other"},
      {{"--check", "--printer=a"}, "quorven: '--check' prints nothing"},
      {{"--printer=a", "--help"}, "quorven: '--help' takes no other argument"},
  };
  for (const Case& c : cases) {
    CommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.Action, CommandAction::Usage) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(UsageMessage(command), c.message + usage);
  }
}

// Options may stand on either side of the folder. With none given, both destinations stay empty
// and the charset is UTF-8.
TEST(CommandLine, PrintingOptionsSayWhereTheReportGoes) {
  const CommandLine plain = ParseCommandLine({});
  EXPECT_EQ(plain.Printing.Destination, "");
  EXPECT_EQ(plain.Printing.PrintTo, "");
  EXPECT_EQ(plain.Printing.Charset, PrinterCharset::Utf8);

  // The destination is kept whole, slash included, and is not mistaken for a folder.
  const CommandLine printer = ParseCommandLine({"--printer=laser/draft", "shops/inn", "--printer-charset=cp437"});
  ASSERT_EQ(printer.Action, CommandAction::RunShop) << printer.Problem;
  EXPECT_EQ(printer.Folder, "shops/inn");
  EXPECT_EQ(printer.Printing.Destination, "laser/draft");
  EXPECT_EQ(printer.Printing.Charset, PrinterCharset::Cp437);

  // The charset's name is accepted in capitals as well, although the refusal message spells it in
  // small letters.
  const CommandLine file = ParseCommandLine({"--print-to=out/reports.txt", "--printer-charset=UTF-8"});
  ASSERT_EQ(file.Action, CommandAction::RunShop) << file.Problem;
  EXPECT_EQ(file.Printing.PrintTo, "out/reports.txt");
  EXPECT_EQ(file.Printing.Charset, PrinterCharset::Utf8);

  // After "--" it is a folder's name like any other.
  const CommandLine folder = ParseCommandLine({"--", "--printer=x"});
  EXPECT_EQ(folder.Folder, "--printer=x");
  // The destination has to stay empty too, or the argument would have been read both as a folder
  // and as an option.
  EXPECT_EQ(folder.Printing.Destination, "");
}

TEST(CommandLine, PathsArePrintedWithoutControlsOrBrokenUtf8) {
  EXPECT_EQ(ShownPath("/home/ana/Café shop"), "/home/ana/Café shop");
  // The escape, the stray byte 9B and the C3 with nothing after it each become one "?". The
  // literal is split because "b" is a hex digit and would otherwise be read as part of the escape
  // \x9b.
  EXPECT_EQ(ShownPath("a\x1b[2J\x9b"
                      "b\xC3"),
            "a?[2J?b?");
  // Being valid UTF-8 is not enough to be printed: the é above passes, but this control character
  // is replaced.
  EXPECT_EQ(ShownPath("a\xC2\x9B"
                      "b"),
            "a?b");  // a C1 control, well-formed
  // Replacing the newline in the folder's name keeps the hint on one line.
  EXPECT_EQ(MissingShopHint("/srv/sh\nop"),
            "quorven: cannot open QUORVEN.CFG in /srv/sh?op; name the shop's folder: quorven FOLDER\n");
}

}  // namespace
}  // namespace quorven
