// The command line's answers: the action, shop folder and printing it names,
// the line saying what is wrong with what it refuses, the help and version
// texts, and paths made safe to print.
#include "command_line/command_line.h"

#include <gtest/gtest.h>

namespace quorven {
namespace {

using Arguments = std::vector<std::string>;

// A long option may be cut to any beginning that fits one option alone, so "--ch" is read as
// --check and "--v" as --version. The first argument that is no option is the shop folder, before
// or after the options, and "." stands in when there is none. Everything after "--" is an operand,
// so "--help" there is a folder to check; a lone "-" is a folder name as well.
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
      {{"--ch", "shops/inn"}, CommandAction::Check, "shops/inn"},
      {{"--", "-odd"}, CommandAction::RunShop, "-odd"},
      {{"--check", "--", "--help"}, CommandAction::Check, "--help"},
      {{"-"}, CommandAction::RunShop, "-"},
      {{"--help"}, CommandAction::Help, "."},
      {{"-h"}, CommandAction::Help, "."},
      {{"--he"}, CommandAction::Help, "."},
      {{"--version"}, CommandAction::Version, "."},
      {{"-V"}, CommandAction::Version, "."},
      {{"--vers"}, CommandAction::Version, "."},
      {{"--v"}, CommandAction::Version, "."},
  };
  for (const Case& c : cases) {
    CommandLine command = ParseCommandLine(c.arguments);
    // Problem is streamed beside the arguments, so a line refused by mistake shows its reason in
    // the failure.
    EXPECT_EQ(command.Action, c.action) << ::testing::PrintToString(c.arguments) << ": " << command.Problem;
    EXPECT_EQ(command.Folder, c.folder) << ::testing::PrintToString(c.arguments);
  }
}

TEST(CommandLine, TheRefereesNotesAndCoins) {
  struct Case {
    Arguments arguments;
    bool notes;
    // False both without --coins and with "1e", so leaving the option out is the same as asking
    // for 1e.
    bool second_edition;
  } cases[] = {
      {{}, false, false},
      {{"--notes"}, true, false},
      {{"shop", "--no"}, true, false},
      {{"--coins=2e"}, false, true},
      {{"--coins", "2e", "--notes"}, true, true},
      {{"--coi=1e"}, false, false},
      {{"--check", "--notes", "--coins=2e"}, true, true},  // --check reads the shop alike
  };
  for (const Case& c : cases) {
    CommandLine command = ParseCommandLine(c.arguments);
    // A refused line is known by the action Usage. ASSERT leaves the test there, since the two
    // flags are compared only for a line that was accepted.
    ASSERT_NE(command.Action, CommandAction::Usage) << ::testing::PrintToString(c.arguments) << ": " << command.Problem;
    EXPECT_EQ(command.ShowNotes, c.notes) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(command.SecondEditionCoins, c.second_edition) << ::testing::PrintToString(c.arguments);
  }
}

TEST(CommandLine, TheReceipt) {
  struct Case {
    Arguments arguments;
    bool receipt;
  } cases[] = {
      {{}, false},
      {{"--receipt"}, true},
      {{"shop", "--rec"}, true},
      {{"--receipt", "--print-to=party.txt", "--coins=2e"}, true},
      {{"--check", "--receipt"}, true},  // as the referee's other options, it changes nothing there
  };
  for (const Case& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    ASSERT_NE(command.Action, CommandAction::Usage) << ::testing::PrintToString(c.arguments) << ": " << command.Problem;
    EXPECT_EQ(command.Receipt, c.receipt) << ::testing::PrintToString(c.arguments);
  }
  // Problem holds the bare complaint; the program's name before it and the pointer to help after
  // it are added by UsageMessage.
  EXPECT_EQ(ParseCommandLine({"--receipt=yes"}).Problem, "option '--receipt' doesn't allow an argument");
}

TEST(CommandLine, ThePurseForARunAndForCheck) {
  struct Case {
    Arguments arguments;
    CommandAction action;
    // Empty when no purse was named. As an empty value is refused below, an empty Purse in an
    // accepted line means that the option was absent.
    std::string purse;
    std::string folder;
  } cases[] = {
      {{"shop"}, CommandAction::RunShop, "", "shop"},
      {{"--purse=party.purse"}, CommandAction::RunShop, "party.purse", "."},
      {{"--purse", "-ana.purse", "shop"}, CommandAction::RunShop, "-ana.purse", "shop"},
      {{"shop", "--pu=p"}, CommandAction::RunShop, "p", "shop"},
      {{"--check", "--purse=p", "shop"}, CommandAction::Check, "p", "shop"},  // --check reads it too
  };
  // In the second of the longer cases "-ana.purse" is taken as the value despite its dash, because
  // --purse needs one, and "shop" is then left over as the folder.
  for (const Case& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.Action, c.action) << ::testing::PrintToString(c.arguments) << command.Problem;
    EXPECT_EQ(command.Purse, c.purse) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(command.Folder, c.folder) << ::testing::PrintToString(c.arguments);
  }
  // No value, an empty value, the option given twice, and company for --version, which has to
  // stand alone. Only the refusal is checked here.
  for (const Arguments& refused : {Arguments{"--purse"}, Arguments{"--purse="}, Arguments{"--purse=a", "--purse=b"},
                                   Arguments{"--purse=a", "--version"}})
    EXPECT_EQ(ParseCommandLine(refused).Action, CommandAction::Usage) << ::testing::PrintToString(refused);
}

TEST(CommandLine, AMistakeIsOneLineAndAPointerToHelp) {
  const std::string try_help = "\nTry 'quorven --help' for more information.\n";
  // An exact name wins over a longer one that begins with it: "--printer" is accepted as itself
  // although --printer-charset starts the same way, while "--print" is no option's full name and
  // begins three of them, so it is ambiguous. Likewise "--c" fits --check and --coins, and one
  // more letter settles it.
  struct Case {
    // Options that must stand alone are named in the complaint wherever they are: "--printer=a
    // --help" blames --help, not the printer. When two such options meet, the first is named, as
    // in "-hV". An unknown letter is reported ahead of that rule, so "-hx" complains of 'x'.
    Arguments arguments;
    // The middle of the output only. Text quoted from the arguments has its control characters
    // replaced: in "--\x1b[2J\xC2\x9B" the escape byte gives one '?' and the two bytes of U+009B
    // give one more, leaving "--?[2J?".
    std::string message;
  } cases[] = {
      {{"-x"}, "invalid option -- 'x'"},
      {{"-hx"}, "invalid option -- 'x'"},
      {{"-\x9b"}, "invalid option -- '?'"},
      {{"--check", "--\x1b[2J\xC2\x9B"}, "unrecognized option '--?[2J?'"},
      {{"--colour=red"}, "unrecognized option '--colour=red'"},
      {{"--=x"}, "unrecognized option '--=x'"},
      {{"--print", "x"}, "option '--print' is ambiguous; possibilities: '--printer' '--print-to' '--printer-charset'"},
      {{"--printer"}, "option '--printer' requires an argument"},
      {{"shop", "--printer-ch"}, "option '--printer-charset' requires an argument"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--che=1"}, "option '--check' doesn't allow an argument"},
      {{"--print-to=", "shop"}, "option '--print-to' has an empty value"},
      {{"--printer", ""}, "option '--printer' has an empty value"},
      {{"--printer=a", "--printer", "b"}, "option '--printer' is given twice"},
      {{"--printer-charset=latin1\x07"}, "option '--printer-charset' takes cp437 or utf-8, not 'latin1?'"},
      {{"--help", "--version"}, "option '--help' takes no other argument"},
      {{"-h", "shop"}, "option '--help' takes no other argument"},
      {{"-hV"}, "option '--help' takes no other argument"},
      {{"--check", "-V"}, "option '--version' takes no other argument"},
      {{"--printer=a", "--help"}, "option '--help' takes no other argument"},
      {{"--print-to=f", "--printer=a"}, "options '--printer' and '--print-to' exclude each other"},
      {{"--check", "--printer=a"}, "options '--check' and '--printer' exclude each other"},
      {{"--printer-ch=cp437", "shop", "--check"}, "options '--check' and '--printer-charset' exclude each other"},
      {{"a", "b"}, "extra operand 'b': one shop folder at most"},
      {{"a", "--", "-b\n"}, "extra operand '-b?': one shop folder at most"},
      {{""}, "empty folder name"},
      {{"--coins=3e"}, "option '--coins' takes 1e or 2e, not '3e'"},
      {{"--coins"}, "option '--coins' requires an argument"},
      {{"--notes=yes"}, "option '--notes' doesn't allow an argument"},
      {{"--c", "shop"}, "option '--c' is ambiguous; possibilities: '--check' '--coins'"},
  };
  for (const Case& c : cases) {
    CommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.Action, CommandAction::Usage) << ::testing::PrintToString(c.arguments);
    // The whole text is compared, so the prefix, the line break after the complaint and the final
    // line end are all checked for every mistake.
    EXPECT_EQ(UsageMessage(command), "quorven: " + c.message + try_help);
  }
}

TEST(CommandLine, PrintingOptionsSayWhereTheReportGoes) {
  const CommandLine plain = ParseCommandLine({});
  // Destination comes from --printer and PrintTo from --print-to. The two options exclude each
  // other, so at most one of these is filled in an accepted line; both empty means neither was
  // given.
  EXPECT_EQ(plain.Printing.Destination, "");
  EXPECT_EQ(plain.Printing.PrintTo, "");
  EXPECT_EQ(plain.Printing.Charset, PrinterCharset::Utf8);

  // A value after "=" or as the next argument alike.
  for (const Arguments& arguments : {Arguments{"--printer=laser/draft", "shops/inn", "--printer-charset=cp437"},
                                     Arguments{"--printer", "laser/draft", "shops/inn", "--printer-charset", "CP437"},
                                     Arguments{"shops/inn", "--printer-c", "cp437", "--printer", "laser/draft"}}) {
    // The three lines differ in order, in the form of the values and in the letter case of the
    // character set, and must all give the same result.
    const CommandLine printer = ParseCommandLine(arguments);
    ASSERT_EQ(printer.Action, CommandAction::RunShop) << printer.Problem;
    EXPECT_EQ(printer.Folder, "shops/inn");
    EXPECT_EQ(printer.Printing.Destination, "laser/draft");
    EXPECT_EQ(printer.Printing.Charset, PrinterCharset::Cp437);
  }

  const CommandLine file = ParseCommandLine({"--print-t", "out/reports.txt", "--printer-charset=UTF-8"});
  ASSERT_EQ(file.Action, CommandAction::RunShop) << file.Problem;
  EXPECT_EQ(file.Printing.PrintTo, "out/reports.txt");
  // UTF-8 is the default too, so this shows that the name is accepted in capitals, not that the
  // option changed anything.
  EXPECT_EQ(file.Printing.Charset, PrinterCharset::Utf8);

  // The next argument is the value whatever it begins with, as getopt_long has it.
  EXPECT_EQ(ParseCommandLine({"--print-to", "-draft.txt"}).Printing.PrintTo, "-draft.txt");

  // After "--" it is a folder's name like any other.
  const CommandLine folder = ParseCommandLine({"--", "--printer=x"});
  EXPECT_EQ(folder.Folder, "--printer=x");
  // The operand was not also read as an option: its "=x" stayed part of the folder's name.
  EXPECT_EQ(folder.Printing.Destination, "");
}

TEST(CommandLine, HelpFitsIn80ColumnsAndVersionNamesTheLicence) {
  const std::string help = HelpText();
  size_t start = 0;
  // Each turn measures one line from start up to its line feed, which is not counted, so a line
  // may hold 79 bytes at most.
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
  // The loop sees only lines that end in a line feed. After the last one, start equals the size of
  // the text; a final line without a line feed would leave it smaller and fail here.
  EXPECT_EQ(start, help.size());
  EXPECT_NE(VersionMessage().find("\nCopyright (C) 2026 The QUORVEN developers.\nLicense MIT (Expat)"),
            std::string::npos)
      << VersionMessage();
}

TEST(CommandLine, PathsArePrintedWithoutControlsOrBrokenUtf8) {
  EXPECT_EQ(ShownPath("/home/ana/Café shop"), "/home/ana/Café shop");
  // Three bytes are replaced: the escape, a continuation byte with no lead, and a lead byte cut
  // off by the end. The "[2J" after the escape is plain text and stays.
  EXPECT_EQ(ShownPath("a\x1b[2J\x9b"
                      "b\xC3"),
            "a?[2J?b?");
  // One '?' for the whole two-byte character, not one for each byte.
  EXPECT_EQ(ShownPath("a\xC2\x9B"
                      "b"),
            "a?b");  // a C1 control, well-formed
  // The folder goes through the same replacement, so a line feed in its name cannot split the hint
  // into two lines.
  EXPECT_EQ(MissingShopHint("/srv/sh\nop"),
            "quorven: cannot open QUORVEN.CFG in /srv/sh?op; name the shop's folder: quorven FOLDER\n");
}

}  // namespace
}  // namespace quorven
