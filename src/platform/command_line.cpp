// Parsing the command line and its answers.
#include "platform/command_line.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "console/cp437.h"
#include "version.h"

namespace quorven {
namespace {

// Turns the argument list into a CommandLine value and builds the texts that answer it.
// ParseCommandLine sorts arguments into actions, printing options and folders, then checks the
// combinations once all have been read. A refusal at either stage yields the Usage action with a
// problem text, which UsageMessage joins to the usage line. Names typed by the user pass through
// ShownPath before they are quoted in a message, so control characters don't reach the terminal.
constexpr const char* kUsage =
    "usage: quorven [--printer=DEST | --print-to=FILE] [--printer-charset=cp437] [FOLDER] | --check [FOLDER] | "
    "--help | --version\n";

// Starts from a fresh CommandLine, so settings gathered before the bad argument are dropped with
// it.
CommandLine Refused(std::string problem) {
  CommandLine command;
  command.Action = CommandAction::Usage;
  command.Problem = std::move(problem);
  return command;
}

std::optional<PrinterCharset> CharsetNamed(std::string name) {
  // Folds the function's own copy, so "CP437" matches too. The lambda takes unsigned char because
  // std::tolower is undefined for negative values, which bytes above 127 can be as plain char.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "cp437") return PrinterCharset::Cp437;
  if (name == "utf-8" || name == "utf8") return PrinterCharset::Utf8;
  return std::nullopt;
}

// The printing options as they are met, each taken once.
class PrintingOptions {
 public:
  // Nothing when the argument is not a printing option; otherwise what is
  // wrong with it, empty when it is taken into the settings.
  std::optional<std::string> Take(const std::string& argument, PrintSettings& settings) {
    // Only the first "=" splits: "--print-to=a=b" gives the name "--print-to" and the value "a=b".
    // Without one, find returns npos and the name is the whole argument.
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    Option* option = name == printer_.Name    ? &printer_
                     : name == print_to_.Name ? &print_to_
                     : name == charset_.Name  ? &charset_
                                              : nullptr;
    if (option == nullptr) return std::nullopt;
    const std::string value = equals == std::string::npos ? "" : argument.substr(equals + 1);
    // Catches both "--printer" and "--printer="; either one answers "--printer needs a value:
    // --printer=DEST".
    if (value.empty()) return name + " needs a value: " + name + "=" + option->Value;
    // Repeating an option is refused even when the value is the same.
    if (option->Given) return name + " is given twice";
    option->Given = true;
    if (option == &printer_) {
      settings.Destination = value;
    } else if (option == &print_to_) {
      settings.PrintTo = value;
    } else if (const std::optional<PrinterCharset> charset = CharsetNamed(value)) {
      settings.Charset = *charset;
    } else {
      return "--printer-charset takes cp437 or utf-8, not '" + ShownPath(value) + "'";
    }
    // An empty string means taken, unlike nullopt, which lets the caller go on to report an
    // unrecognized argument.
    return "";
  }
  bool Any() const { return printer_.Given || print_to_.Given || charset_.Given; }
  bool Clash() const { return printer_.Given && print_to_.Given; }

 private:
  struct Option {
    std::string Name;
    std::string Value;  // what the usage calls it
    bool Given = false;
  };
  Option printer_{"--printer", "DEST"}, print_to_{"--print-to", "FILE"}, charset_{"--printer-charset", "cp437"};
};

}  // namespace

// Expects the arguments without the program name, since the check on --help and --version counts
// them. The first bad argument ends the loop, so it is reported ahead of any conflict between
// valid ones.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  std::string alone;  // --help or --version as written, which take no other argument
  std::vector<std::string> folders;
  PrintingOptions printing;
  bool options_ended = false;
  for (const std::string& a : arguments) {
    // Only the first "--" is a separator; a later one is taken as a folder name, as is anything
    // else after it, such as "-shop". A lone "-" is a folder name anywhere.
    if (!options_ended && a == "--") {
      options_ended = true;
    } else if (!options_ended && a.size() > 1 && a[0] == '-') {
      if (a == "--help" || a == "-h") {
        command.Action = CommandAction::Help, alone = a;
      } else if (a == "--version" || a == "-V") {
        if (alone.empty()) command.Action = CommandAction::Version;
        alone = a;
      } else if (a == "--check") {
        if (alone.empty()) command.Action = CommandAction::Check;
      } else if (const std::optional<std::string> problem = printing.Take(a, command.Printing)) {
        if (!problem->empty()) return Refused(*problem);
      } else {
        return Refused("unrecognized argument '" + ShownPath(a) + "'");
      }
    } else {
      folders.push_back(a);
    }
  }
  // Counts every argument, including "--" and repeats, so "--help --help" is refused as well.
  if (!alone.empty() && arguments.size() > 1) return Refused("'" + alone + "' takes no other argument");
  // Tested after the loop, so the order of --check and the printing options doesn't matter.
  if (command.Action == CommandAction::Check && printing.Any()) return Refused("'--check' prints nothing");
  if (printing.Clash()) return Refused("--printer and --print-to exclude each other");
  if (folders.size() > 1) return Refused("one shop folder at most");
  if (!folders.empty()) {
    // An empty argument, as from an unset shell variable in quotes, is refused instead of being
    // treated like no folder given.
    if (folders.front().empty()) return Refused("empty folder name");
    command.Folder = folders.front();
  }
  return command;
}

// Written out by hand apart from kUsage and the parser, so a changed option has to be edited in
// all three.
std::string HelpText() {
  return "Usage: quorven [FOLDER]\n"
         "  or:  quorven --check [FOLDER]\n"
         "  or:  quorven [PRINTING OPTION]... [FOLDER]\n"
         "A full-screen shopping tool for AD&D players and referees.\n"
         "\n"
         "Runs the shop in FOLDER, the current folder when none is given: a folder\n"
         "that holds QUORVEN.CFG and the category files it names. Enter the party's\n"
         "money (0 opens the coin converter), pick a category by number, type an\n"
         "item's number to buy it, R to return an item, D to show or print the\n"
         "purchases, Enter to go back, Q to quit.\n"
         "\n"
         "      --check    list every error and warning in the shop's files and exit\n"
         "  -h, --help     display this help and exit\n"
         "  -V, --version  output version information and exit\n"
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
         "1 after a fatal message (or errors found by --check), 2 for a bad argument.\n"
         "See quorven(1) for the file formats.\n";
}

std::string VersionMessage() {
  return std::string("quorven ") + kVersionText + "\n" +
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Meant for a command whose action is Usage, as Problem is filled only there. The line end comes
// from kUsage.
std::string UsageMessage(const CommandLine& command) { return "quorven: " + command.Problem + "; " + kUsage; }

// Copies valid UTF-8 unchanged and puts one "?" for each control character or undecodable byte:
// "a", ESC, "[b" becomes "a?[b".
std::string ShownPath(std::string_view path) {
  std::string shown;
  for (size_t position = 0; position < path.size();) {
    size_t start = position;
    char32_t character;
    if (!DecodeUtf8(path, position, character)) {
      shown += '?';
      // Steps over a single byte after a failed decode, so the loop advances and decoding resumes
      // at the next byte.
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
