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
// One line for an argument the program does not know.
std::string UsageMessage(const std::string& argument);

}  // namespace quorven
