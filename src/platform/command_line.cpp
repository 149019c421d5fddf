// Parsing the command line and its answers.
#include "platform/command_line.h"

#include "console/cp437.h"
#include "version.h"

namespace quorven {
namespace {

constexpr const char* kUsage = "usage: quorven [--check] [FOLDER] | --help | --version\n";

CommandLine Refused(std::string problem) {
  CommandLine command;
  command.Action = CommandAction::Usage;
  command.Problem = std::move(problem);
  return command;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  std::string alone;  // --help or --version as written, which take no other argument
  std::vector<std::string> folders;
  bool options_ended = false;
  for (const std::string& a : arguments) {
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
      } else {
        return Refused("unrecognized argument '" + ShownPath(a) + "'");
      }
    } else {
      folders.push_back(a);
    }
  }
  if (!alone.empty() && arguments.size() > 1) return Refused("'" + alone + "' takes no other argument");
  if (folders.size() > 1) return Refused("one shop folder at most");
  if (!folders.empty()) {
    if (folders.front().empty()) return Refused("empty folder name");
    command.Folder = folders.front();
  }
  return command;
}

std::string HelpText() {
  return "Usage: quorven [FOLDER]\n"
         "  or:  quorven --check [FOLDER]\n"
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
         "Exit status: 0 after the farewell screen (or no errors found by --check),\n"
         "1 after a fatal message (or errors found by --check), 2 for a bad argument.\n"
         "See quorven(1) for the file formats.\n";
}

std::string VersionMessage() {
  return std::string("quorven ") + kVersionText + "\n" +
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string UsageMessage(const CommandLine& command) { return "quorven: " + command.Problem + "; " + kUsage; }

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
