// Parsing the command line and its answers.
#include "platform/command_line.h"

#include "version.h"

namespace quorven {

CommandAction ParseCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return CommandAction::RunShop;
  if (arguments.size() == 1) {
    const std::string& a = arguments[0];
    if (a == "--help") return CommandAction::Help;
    if (a == "--version") return CommandAction::Version;
    if (a == "--check") return CommandAction::Check;
  }
  return CommandAction::Usage;
}

std::string HelpText() {
  return "Usage: quorven [--check | --help | --version]\n"
         "A full-screen shopping tool for AD&D players and referees.\n"
         "\n"
         "Run in a folder that holds QUORVEN.CFG and the category files it names.\n"
         "Enter the party's money (0 opens the coin converter), pick a category by\n"
         "number, type an item's number to buy it, R to return an item, D to show\n"
         "or print the purchases, Enter to go back, Q to quit.\n"
         "\n"
         "      --check    list every problem in the shop's files and exit\n"
         "      --help     display this help and exit\n"
         "      --version  output version information and exit\n"
         "\n"
         "Exit status: 0 after the farewell screen (or a sound shop with --check),\n"
         "1 after a fatal message (or problems found by --check), 2 for a bad argument.\n"
         "See quorven(1) for the file formats.\n";
}

std::string VersionMessage() {
  return std::string("quorven ") + kVersionText + "\n" +
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string UsageMessage(const std::vector<std::string>& arguments) {
  const char* kUsage = "usage: quorven [--check | --help | --version]\n";
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "--version" || argument == "--check") continue;
    std::string shown;
    for (unsigned char c : argument) shown += (c < 32 || c == 127) ? '?' : static_cast<char>(c);
    return "quorven: unrecognized argument '" + shown + "'; " + kUsage;
  }
  return std::string("quorven: one argument at most; ") + kUsage;
}

std::string CheckReport(const std::vector<std::string>& problem_lines) {
  if (problem_lines.empty()) return "quorven: no problems found\n";
  std::string report;
  for (const std::string& line : problem_lines) report += line + "\n";
  return report;
}

}  // namespace quorven
