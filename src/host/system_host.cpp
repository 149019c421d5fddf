// The terminal and the spooler wired together: a signal that ends the run, or
// the terminal's going, ends a hand-over in progress.
#include "host/system_host.h"

#include <utility>

namespace quorven {

SystemHost::SystemHost(PrintSettings printing) : spooler_(std::move(printing), RunInterrupted) {
  SetEndingSignalHook(InterruptHandOver);
}

SystemHost::~SystemHost() {
  terminal_.Close(false);
  SetEndingSignalHook(nullptr);
}

std::vector<std::string> SystemHost::LastPrintNews() { return spooler_.Follow().LastNews(); }

PrintResult SystemHost::SubmitPrintJob(const std::vector<std::string>& lines) {
  CheckSignal();
  PrintResult result = spooler_.Submit(lines);
  terminal_.AfterForeignWait();
  return result;
}

}  // namespace quorven
