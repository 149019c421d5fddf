// QUORVEN on the terminal: the shop in the current folder, the console model
// drawn by the terminal host, and the last screen left standing at the end.
#include <cstdio>
#include <exception>
#include <string>

#include "frame/run_program.h"
#include "platform/terminal_host.h"

namespace {

// A message for standard error with every control character made visible, as
// it may quote text from a data file.
std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    out += (c < 32 || c == 127) ? '?' : static_cast<char>(c);
  }
  return out;
}

}  // namespace

int main() {
  try {
    quorven::TerminalHost host;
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
