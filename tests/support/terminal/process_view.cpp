// Reading /proc/PID/status and schedstat.
#include "support/terminal/process_view.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quorven::terminal {
namespace {

// Answers questions about a process by reading its text files under /proc and picking out single
// fields. A file that cannot be opened reads as empty text, which the callers turn into '?' or
// zero counts instead of an error.
std::string ReadProcFile(pid_t pid, const char* name) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/%s", static_cast<int>(pid), name);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(fd);
  return text;
}

}  // namespace

char ProcessState(pid_t pid) {
  std::string text = ReadProcFile(pid, "status");
  // The newline ties the match to the start of a line; with it the label is 7 characters long,
  // hence at + 7 below.
  size_t at = text.find("\nState:");
  if (at == std::string::npos) return '?';
  at = text.find_first_not_of(" \t", at + 7);
  return at == std::string::npos ? '?' : text[at];
}

ProcessCounters CountersOf(pid_t pid) {
  ProcessCounters counters;
  // Parsing stops at the first blank, so just the first number of the line is taken.
  counters.CpuNs = std::strtoull(ReadProcFile(pid, "schedstat").c_str(), nullptr, 10);
  const std::string status = ReadProcFile(pid, "status");
  // Without the leading newline this would also match inside the "nonvoluntary_ctxt_switches"
  // line.
  constexpr std::string_view kSwitches = "\nvoluntary_ctxt_switches:";
  if (size_t at = status.find(kSwitches); at != std::string::npos)
    counters.VoluntarySwitches = std::strtoull(status.c_str() + at + kSwitches.size(), nullptr, 10);
  return counters;
}

}  // namespace quorven::terminal
