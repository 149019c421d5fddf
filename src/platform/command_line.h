// The command line: without arguments the program runs the shop in the current
// folder; --help, --version and --check answer as command-line tools do, and
// --printer, --print-to and --printer-charset say where the printed report goes.
#pragma once

#include <string>
#include <vector>

#include "platform/spooler.h"

namespace quorven {

enum class CommandAction { RunShop, Help, Version, Check, Usage };

struct CommandLine {
  CommandAction Action = CommandAction::RunShop;
  PrintSettings Printing;  // for RunShop
  std::string Problem;     // for Usage: what is wrong, without control bytes
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionMessage();
// One line for a command line that is not taken: the problem, then the usage.
std::string UsageMessage(const CommandLine& command_line);

// The output of --check: one line per problem, or one saying there are none.
std::string CheckReport(const std::vector<std::string>& problem_lines);

}  // namespace quorven
