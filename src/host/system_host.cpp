// The terminal and the spooler wired together: a signal that ends the run, or
// the terminal's going, ends a hand-over in progress.
#include "host/system_host.h"

#include <ctime>
#include <utility>

namespace quorven {

SystemHost::SystemHost(PrintSettings printing) : spooler_(std::move(printing), RunInterrupted) {
  SetEndingSignalHook(InterruptHandOver);
}

SystemHost::~SystemHost() {
  terminal_.Close(false);
  SetEndingSignalHook(nullptr);
}

LocalTime SystemHost::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // A clock that cannot be read gives all zeros rather than a time made up.
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::vector<std::string> SystemHost::LastPrintNews() { return spooler_.Follow().LastNews(); }

PrintResult SystemHost::SubmitPrintJob(const std::vector<std::string>& lines) {
  CheckSignal();
  PrintResult result = spooler_.Submit(lines);
  terminal_.AfterForeignWait();
  return result;
}

}  // namespace quorven
