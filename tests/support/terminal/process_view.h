// What the kernel shows of a running process through /proc: its state and the
// time it has spent, for the tests' questions and the benchmarks' figures.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace quorven::terminal {

// What the kernel counts for a process (/proc/PID/schedstat and status).
struct ProcessCounters {
  uint64_t CpuNs = 0;              // time on the CPU
  uint64_t VoluntarySwitches = 0;  // times it went to sleep: each wait that slept, each wake-up from one
};

// The state as ps shows it: R running, S sleeping, T stopped; '?' once gone.
char ProcessState(pid_t pid);
ProcessCounters CountersOf(pid_t pid);

}  // namespace quorven::terminal
