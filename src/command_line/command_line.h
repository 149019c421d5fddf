// The command line: the program runs the shop in the folder named (the current
// one by default), printing where --printer, --print-to and --printer-charset
// say; --check, --help and --version answer as command-line tools do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "printing/print_settings.h"

namespace quorven {

enum class CommandAction { RunShop, Help, Version, Check, Usage };

struct CommandLine {
  CommandAction Action = CommandAction::RunShop;
  std::string Folder = ".";  // the shop's folder, for RunShop and Check
  PrintSettings Printing;    // for RunShop: where the printed report goes
  // For RunShop, for the referee: item notes while a dialog asks (--notes), and
  // second-edition coins, 10 silver and 100 copper to the gold piece (--coins=2e).
  bool ShowNotes = false;
  bool SecondEditionCoins = false;
  // For RunShop: the printed report as a receipt, with prices and totals (--receipt).
  bool Receipt = false;
  // For RunShop and Check: the purse kept between runs (--purse); empty: none.
  std::string Purse;
  std::string Problem;  // for Usage: what is wrong with the arguments
};

// Options are taken as GNU programs take them (getopt_long): before or after
// the folder, long ones abbreviated while no other begins the same way, a
// value after "=" or as the next argument; "--" ends them, so that a folder may
// begin with "-". Not reentrant: getopt_long keeps its place in globals.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionMessage();
// For arguments the program does not take: a line saying what is wrong, and
// one pointing to --help.
std::string UsageMessage(const CommandLine& command);

// A path or an argument for a message: valid UTF-8 as it is, every control
// character (C1 included) and every byte that is not part of a UTF-8 character
// as '?'.
std::string ShownPath(std::string_view path);

// The line after the fatal screen when QUORVEN.CFG could not be opened: the
// folder looked in (as ShownPath gives it) and how to name another.
std::string MissingShopHint(std::string_view folder);

}  // namespace quorven
