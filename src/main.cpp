// QUORVEN on the terminal: the shop in the current folder, the console model
// drawn by the terminal host, and the last screen left standing at the end.
// The command line's answers are given before the terminal is touched.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/check_shop.h"
#include "frame/run_program.h"
#include "platform/command_line.h"
#include "platform/terminal_host.h"

namespace {

// A message for standard error with only printable ASCII left as it is, as it
// may quote text from a data file.
std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    out += (c < 32 || c >= 127) ? '?' : static_cast<char>(c);
  }
  return out;
}

// Writes the whole text; false when the stream refused it (a closed pipe, a full disk).
bool WriteAll(const std::string& text, std::FILE* stream) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

int CheckShopInCurrentFolder() {
  std::vector<std::string> lines;
  for (const quorven::Problem& problem : quorven::CheckShop(".")) lines.push_back(quorven::ProblemLine(problem));
  if (!WriteAll(quorven::CheckReport(lines), stdout)) return 1;
  return lines.empty() ? 0 : 1;
}

int RunShop(const quorven::PrintSettings& printing) {
  // Keys come from the terminal alone: from a file or a pipe the key wait would
  // find the end of its input at once, again and again.
  if (!isatty(STDIN_FILENO)) {
    std::fputs("quorven: standard input is not a terminal\n", stderr);
    return 1;
  }
  try {
    quorven::TerminalHost host(printing);
    quorven::Run run(host);
    run.ShopFolder = ".";
    host.Show(run.Console);
    int status = 0;
    try {
      status = quorven::RunProgram(run);
    } catch (const quorven::TerminalSignal& caught) {
      host.Close(false);
      return 128 + caught.Signal;
    }
    host.Close(true);
    return status;
  } catch (const std::exception& error) {
    // The host is gone by now, and the terminal with it restored.
    std::fprintf(stderr, "quorven: %s\n", Printable(error.what()).c_str());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const quorven::CommandLine command_line = quorven::ParseCommandLine(arguments);
  switch (command_line.Action) {
    case quorven::CommandAction::Help:
      return WriteAll(quorven::HelpText(), stdout) ? 0 : 1;
    case quorven::CommandAction::Version:
      return WriteAll(quorven::VersionMessage(), stdout) ? 0 : 1;
    case quorven::CommandAction::Check:
      return CheckShopInCurrentFolder();
    case quorven::CommandAction::Usage:
      WriteAll(quorven::UsageMessage(command_line), stderr);
      return 2;
    case quorven::CommandAction::RunShop:
      break;
  }
  return RunShop(command_line.Printing);
}
