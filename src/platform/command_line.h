// The command line: without arguments the program runs the shop in the current
// folder; --help, --version and --check answer as command-line tools do.
#pragma once

#include <string>
#include <vector>

namespace quorven {

enum class CommandAction { RunShop, Help, Version, Check, Usage };

CommandAction ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionMessage();
// One line for arguments the program does not take: it names the first unknown
// one, or says that only one is taken.
std::string UsageMessage(const std::vector<std::string>& arguments);

// The output of --check: one line per problem, or one saying there are none.
std::string CheckReport(const std::vector<std::string>& problem_lines);

}  // namespace quorven
