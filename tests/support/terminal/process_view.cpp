// Reading /proc/PID/status, wchan, io and schedstat, each with one read call
// into a small buffer: a wait looks at them every millisecond.
#include "support/terminal/process_view.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace quorven::terminal {
namespace {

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

// The number after `label` (which starts a line), or 0.
uint64_t NumberAfter(const std::string& text, std::string_view label) {
  size_t at = text.find(label);
  if (at == std::string::npos) return 0;
  return std::strtoull(text.c_str() + at + label.size(), nullptr, 10);
}

struct Status {
  char State = '?';
  uint64_t Switches = 0;
};

Status ReadStatus(pid_t pid) {
  std::string text = ReadProcFile(pid, "status");
  Status status;
  size_t at = text.find("\nState:");
  if (at == std::string::npos) return status;
  at = text.find_first_not_of(" \t", at + 7);
  if (at != std::string::npos) status.State = text[at];
  status.Switches =
      NumberAfter(text, "\nvoluntary_ctxt_switches:") + NumberAfter(text, "\nnonvoluntary_ctxt_switches:");
  return status;
}

ProcessCounters ReadIo(pid_t pid) {
  std::string io = ReadProcFile(pid, "io");
  ProcessCounters counters;
  counters.BytesRead = NumberAfter(io, "rchar:");
  counters.BytesWritten = NumberAfter(io, "wchar:");
  return counters;
}

}  // namespace

ProcessSample SampleProcess(pid_t pid) {
  ProcessSample sample;
  Status before = ReadStatus(pid);
  sample.WaitChannel = ReadProcFile(pid, "wchan");
  sample.Counters = ReadIo(pid);
  Status after = ReadStatus(pid);
  sample.State = after.State;
  sample.Switches = after.Switches;
  sample.Steady = before.State != '?' && before.State == after.State && before.Switches == after.Switches;
  return sample;
}

char ProcessState(pid_t pid) { return ReadStatus(pid).State; }

ProcessCounters CountersOf(pid_t pid) {
  ProcessCounters counters = ReadIo(pid);
  counters.CpuNs = std::strtoull(ReadProcFile(pid, "schedstat").c_str(), nullptr, 10);
  return counters;
}

Sleep KindOfSleep(std::string_view wait_channel) {
  if (wait_channel.empty() || wait_channel == "0") return Sleep::Unnamed;
  if (wait_channel.find("poll") != std::string_view::npos || wait_channel.find("select") != std::string_view::npos)
    return Sleep::ForInput;
  return Sleep::Other;
}

}  // namespace quorven::terminal
