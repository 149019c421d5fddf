// Parsing the command line and its answers.
#include "platform/command_line.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "version.h"

namespace quorven {
namespace {

constexpr std::string_view kUsage =
    "usage: quorven [--check | --help | --version] or quorven [--printer=DEST | --print-to=FILE] "
    "[--printer-charset=cp437]\n";

// An argument as a message may quote it: control bytes as '?'.
std::string Shown(std::string_view argument) {
  std::string shown;
  for (unsigned char c : argument) shown += (c < 32 || c == 127) ? '?' : static_cast<char>(c);
  return shown;
}

std::optional<CommandAction> Standalone(std::string_view argument) {
  if (argument == "--help") return CommandAction::Help;
  if (argument == "--version") return CommandAction::Version;
  if (argument == "--check") return CommandAction::Check;
  return std::nullopt;
}

CommandLine Refused(std::string problem) {
  CommandLine refused;
  refused.Action = CommandAction::Usage;
  refused.Problem = std::move(problem);
  return refused;
}

std::optional<PrinterCharset> CharsetNamed(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "cp437") return PrinterCharset::Cp437;
  if (name == "utf-8" || name == "utf8") return PrinterCharset::Utf8;
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (arguments.size() == 1) {
    if (const std::optional<CommandAction> action = Standalone(arguments[0])) {
      line.Action = *action;
      return line;
    }
  }
  struct Option {
    std::string_view Name;
    std::string_view Value;  // what the usage calls it
    bool Given = false;
  };
  Option printer{"--printer", "DEST"}, print_to{"--print-to", "FILE"}, charset{"--printer-charset", "cp437"};
  for (const std::string& argument : arguments) {
    if (Standalone(argument)) return Refused(argument + " takes no other argument");
    const size_t equals = argument.find('=');
    const std::string_view name = std::string_view(argument).substr(0, equals);
    Option* option = name == printer.Name    ? &printer
                     : name == print_to.Name ? &print_to
                     : name == charset.Name  ? &charset
                                             : nullptr;
    if (option == nullptr) return Refused("unrecognized argument '" + Shown(argument) + "'");
    const std::string value = equals == std::string::npos ? "" : argument.substr(equals + 1);
    if (value.empty())
      return Refused(std::string(name) + " needs a value: " + std::string(name) + "=" + std::string(option->Value));
    if (option->Given) return Refused(std::string(name) + " is given twice");
    option->Given = true;
    if (option == &printer) {
      line.Printing.Destination = value;
    } else if (option == &print_to) {
      line.Printing.PrintTo = value;
    } else if (const std::optional<PrinterCharset> named = CharsetNamed(value)) {
      line.Printing.Charset = *named;
    } else {
      return Refused("--printer-charset takes cp437 or utf-8, not '" + Shown(value) + "'");
    }
  }
  if (printer.Given && print_to.Given) return Refused("--printer and --print-to exclude each other");
  return line;
}

std::string HelpText() {
  return "Usage: quorven [--check | --help | --version]\n"
         "  or:  quorven [--printer=DEST | --print-to=FILE] [--printer-charset=cp437]\n"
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
         "Printing (2 at the device choice) goes to the print system's default\n"
         "destination, found as lp finds it (LPDEST, PRINTER, then the system's), or:\n"
         "      --printer=DEST           to the CUPS destination DEST\n"
         "      --print-to=FILE          appended to FILE instead, with LF line ends\n"
         "      --printer-charset=cp437  in code page 437 bytes, not UTF-8, for a raw\n"
         "                               queue that feeds an old line printer\n"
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

std::string UsageMessage(const CommandLine& command_line) {
  return "quorven: " + command_line.Problem + "; " + std::string(kUsage);
}

std::string CheckReport(const std::vector<std::string>& problem_lines) {
  if (problem_lines.empty()) return "quorven: no problems found\n";
  std::string report;
  for (const std::string& line : problem_lines) report += line + "\n";
  return report;
}

}  // namespace quorven
