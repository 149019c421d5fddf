// Shell commands run through popen for the end-to-end tests.
#include "e2e/support/shell_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace quorven::e2e {

std::pair<std::string, int> Capture(const std::string& command, Streams streams) {
  std::string out;
  // popen's pipe carries standard output alone, so the shell itself has to send standard error
  // into it.
  FILE* pipe = popen((streams == Streams::OutputAndError ? command + " 2>&1" : command).c_str(), "r");
  if (pipe == nullptr) return {out, -1};
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  // Closed only after end of file: a command still writing to a closed pipe would get SIGPIPE.
  const int status = pclose(pipe);
  // The status is the shell's: `exit 3` gives 3, a shell killed by a signal -1.
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace quorven::e2e
