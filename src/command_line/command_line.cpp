// Parsing the command line and its answers.
#include "command_line/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

#include "console/cp437.h"
#include "version.h"

namespace quorven {
namespace {

// Where an option may stand.
enum class Scope {
  Alone,  // answers by itself: no other argument may come with it
  Any,    // when the shop runs and with --check alike
  Run,    // only when the shop runs: refused with --check
};

// What an option does to the command: nothing when it is taken, else what is wrong.
using Taker = std::string (*)(const std::string& value, CommandLine& command);

struct Option {
  const char* Name;  // the long name, after "--"
  char Letter;       // the short form, or 0
  bool Value;        // takes a value, as --name=VALUE or --name VALUE
  Scope Where;
  Taker Take;
};

// Makes the action the command's.
template <CommandAction action>
std::string Sets(const std::string&, CommandLine& command) {
  command.Action = action;
  return "";
}

// Keeps the value in the field of the printing settings.
template <std::string PrintSettings::*field>
std::string KeepsForPrinting(const std::string& value, CommandLine& command) {
  command.Printing.*field = value;
  return "";
}

std::optional<PrinterCharset> CharsetNamed(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "cp437") return PrinterCharset::Cp437;
  if (name == "utf-8" || name == "utf8") return PrinterCharset::Utf8;
  return std::nullopt;
}

// Takes --printer-charset's value; says what is wrong with an unknown one.
std::string TakeCharset(const std::string& value, CommandLine& command) {
  const std::optional<PrinterCharset> charset = CharsetNamed(value);
  if (!charset) return "option '--printer-charset' takes cp437 or utf-8, not '" + ShownPath(value) + "'";
  command.Printing.Charset = *charset;
  return "";
}

std::string TakeNotes(const std::string&, CommandLine& command) {
  command.ShowNotes = true;
  return "";
}

// Takes --coins's value: the edition whose coin values count.
std::string TakeCoins(const std::string& value, CommandLine& command) {
  if (value != "1e" && value != "2e") return "option '--coins' takes 1e or 2e, not '" + ShownPath(value) + "'";
  command.SecondEditionCoins = value == "2e";
  return "";
}

std::string TakeReceipt(const std::string&, CommandLine& command) {
  command.Receipt = true;
  return "";
}

std::string TakePurse(const std::string& value, CommandLine& command) {
  command.Purse = value;
  return "";
}

// The options, one line each (and one in HelpText); getopt_long takes their
// abbreviations and both forms of a value.
const Option kOptions[] = {
    {"check", 0, false, Scope::Any, Sets<CommandAction::Check>},
    {"help", 'h', false, Scope::Alone, Sets<CommandAction::Help>},
    {"version", 'V', false, Scope::Alone, Sets<CommandAction::Version>},
    {"printer", 0, true, Scope::Run, KeepsForPrinting<&PrintSettings::Destination>},
    {"print-to", 0, true, Scope::Run, KeepsForPrinting<&PrintSettings::PrintTo>},
    {"printer-charset", 0, true, Scope::Run, TakeCharset},
    // They change no screen of --check, so they may come with it.
    {"notes", 0, false, Scope::Any, TakeNotes},
    {"coins", 0, true, Scope::Any, TakeCoins},
    {"receipt", 0, false, Scope::Any, TakeReceipt},
    // --check reads the purse too.
    {"purse", 0, true, Scope::Any, TakePurse},
};

std::string Named(const Option& option) { return std::string("'--") + option.Name + "'"; }

// The code getopt_long answers for the option: its letter, or one past every byte.
int CodeOf(size_t index) {
  return kOptions[index].Letter != 0 ? kOptions[index].Letter : 256 + static_cast<int>(index);
}

const Option* OptionWithCode(int code) {
  for (size_t i = 0; i < std::size(kOptions); ++i)
    if (CodeOf(i) == code) return &kOptions[i];
  return nullptr;
}

// What is wrong with a long option that getopt_long refused without naming
// one of ours: a name that none begins with, or that several do.
std::string LongOptionProblem(const std::string& argument) {
  const size_t equals = argument.find('=');
  const std::string name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
  std::string candidates;
  int count = 0;
  if (!name.empty())
    for (const Option& option : kOptions)
      if (std::string_view(option.Name).substr(0, name.size()) == name) candidates += " " + Named(option), ++count;
  if (count < 2) return "unrecognized option '" + ShownPath(argument) + "'";
  return "option '--" + ShownPath(name) + "' is ambiguous; possibilities:" + candidates;
}

CommandLine Refused(std::string problem) {
  CommandLine command;
  command.Action = CommandAction::Usage;
  command.Problem = std::move(problem);
  return command;
}

// A fixed problem stays one string in the program's data, where a check of its
// spelling reads it whole, instead of being built by the caller in pieces.
[[gnu::noinline]] CommandLine Refused(const char* problem) { return Refused(std::string(problem)); }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  std::vector<option> long_options;
  std::string short_options = ":";  // ':' first: a missing value is told apart
  for (size_t i = 0; i < std::size(kOptions); ++i) {
    long_options.push_back({kOptions[i].Name, kOptions[i].Value ? required_argument : no_argument, nullptr, CodeOf(i)});
    if (kOptions[i].Letter != 0) short_options += kOptions[i].Letter;
  }
  long_options.push_back({nullptr, 0, nullptr, 0});

  std::vector<std::string> words{"quorven"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  // getopt_long keeps its place in globals: each parse starts it afresh
  // (optind 0) and says nothing itself (opterr 0), as the messages are ours.
  optind = 0;
  opterr = 0;
  CommandLine command;
  std::vector<const Option*> given;
  int code;
  while ((code = getopt_long(argc, argv.data(), short_options.c_str(), long_options.data(), nullptr)) != -1) {
    if (code == ':') return Refused("option " + Named(*OptionWithCode(optopt)) + " requires an argument");
    if (code == '?') {
      if (const Option* option = OptionWithCode(optopt))
        return Refused("option " + Named(*option) + " doesn't allow an argument");
      if (optopt != 0)
        return Refused("invalid option -- '" + ShownPath(std::string(1, static_cast<char>(optopt))) + "'");
      return Refused(LongOptionProblem(argv[optind - 1]));
    }
    const Option& option = *OptionWithCode(code);
    const std::string value = option.Value ? optarg : "";
    if (option.Value) {
      if (std::find(given.begin(), given.end(), &option) != given.end())
        return Refused("option " + Named(option) + " is given twice");
      if (value.empty()) return Refused("option " + Named(option) + " has an empty value");
    }
    given.push_back(&option);
    if (std::string problem = option.Take(value, command); !problem.empty()) return Refused(problem);
  }
  const std::vector<std::string> folders(argv.begin() + optind, argv.begin() + argc);

  auto any = [&](auto&& test) { return std::find_if(given.begin(), given.end(), test); };
  auto alone = any([](const Option* o) { return o->Where == Scope::Alone; });
  if (alone != given.end() && given.size() + folders.size() > 1)
    return Refused("option " + Named(**alone) + " takes no other argument");
  auto run_only = any([](const Option* o) { return o->Where == Scope::Run; });
  if (command.Action == CommandAction::Check && run_only != given.end())
    return Refused("options '--check' and " + Named(**run_only) + " exclude each other");
  if (!command.Printing.Destination.empty() && !command.Printing.PrintTo.empty())
    return Refused("options '--printer' and '--print-to' exclude each other");
  if (folders.size() > 1) return Refused("extra operand '" + ShownPath(folders[1]) + "': one shop folder at most");
  if (!folders.empty()) {
    if (folders.front().empty()) return Refused("empty folder name");
    command.Folder = folders.front();
  }
  return command;
}

std::string HelpText() {
  return "Usage: quorven [FOLDER]\n"
         "  or:  quorven --check [FOLDER]\n"
         "  or:  quorven [OPTION]... [FOLDER]\n"
         "A full-screen shopping tool for AD&D players and referees.\n"
         "\n"
         "Runs the shop in FOLDER, the current folder when none is given: a folder\n"
         "that holds QUORVEN.CFG and the category files it names. Enter the party's\n"
         "money (0 opens the coin converter), pick a category by number, type an\n"
         "item's number to buy it, R to return an item, D to show or print the\n"
         "purchases, Enter to go back, Q to quit. The terminal's window needs at\n"
         "least 80 columns and 25 rows.\n"
         "\n"
         "      --check    list every error and warning in the shop's files and exit\n"
         "  -h, --help     display this help and exit\n"
         "  -V, --version  output version information and exit\n"
         "\n"
         "For the referee:\n"
         "      --notes        show an item's note on row 24 while buying or returning it\n"
         "      --coins=2e     second-edition coins: 10 silver and 100 copper to the\n"
         "                     gold piece, in the converter and the printed money;\n"
         "                     1e (the default) counts 20 and 200\n"
         "      --receipt      print each item's price and cost, each category's\n"
         "                     subtotal, the total spent and the time of printing\n"
         "      --purse=FILE   keep the money and the purchases in FILE from one run\n"
         "                     to the next: a run on it goes on where the last one\n"
         "                     left off, and F on the main menu adds found coins\n"
         "\n"
         "Printing (2 at the device choice) goes to the print system's default\n"
         "destination, found as lp finds it (LPDEST, PRINTER, then the system's).\n"
         "Printing options:\n"
         "      --printer=DEST           to the CUPS destination DEST instead\n"
         "      --print-to=FILE          appended to FILE instead, with LF line ends\n"
         "      --printer-charset=cp437  in code page 437 bytes, not UTF-8, for a raw\n"
         "                               queue that feeds an old line printer\n"
         "\n"
         "Exit status: 0 after the farewell screen (or no errors found by --check),\n"
         "1 after a fatal message, without a terminal, or for errors found by --check,\n"
         "2 for a bad argument.\n"
         "See 'man quorven' for the file formats.\n";
}

std::string VersionMessage() {
  return std::string("quorven ") + kVersionText + "\n" +
         "Copyright (C) 2026 The QUORVEN developers.\n"
         "License MIT (Expat): <https://spdx.org/licenses/MIT.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string UsageMessage(const CommandLine& command) {
  return "quorven: " + command.Problem + "\nTry 'quorven --help' for more information.\n";
}

std::string ShownPath(std::string_view path) {
  std::string shown;
  for (size_t position = 0; position < path.size();) {
    size_t start = position;
    char32_t character;
    if (!DecodeUtf8(path, position, character)) {
      shown += '?';
      ++position;
    } else if (character < 32 || (character >= 127 && character < 160)) {
      shown += '?';
    } else {
      shown.append(path.substr(start, position - start));
    }
  }
  return shown;
}

std::string MissingShopHint(std::string_view folder) {
  return "quorven: cannot open QUORVEN.CFG in " + ShownPath(folder) + "; name the shop's folder: quorven FOLDER\n";
}

}  // namespace quorven
