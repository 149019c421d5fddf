// What the kernel shows of a running process through /proc: its state, the
// kernel function it sleeps in, and what it has read, written and spent.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace quorven::terminal {

// What the kernel counts for a process (/proc/PID/io, /proc/PID/schedstat).
struct ProcessCounters {
  uint64_t BytesRead = 0;     // rchar: from its terminal, files and pipes alike
  uint64_t BytesWritten = 0;  // wchar
  uint64_t CpuNs = 0;         // time on the CPU
};

// One look at a process, taken so that it can be trusted as a whole.
struct ProcessSample {
  char State = '?';         // as ps shows it: R running, S sleeping, T stopped; '?' once gone
  std::string WaitChannel;  // the kernel function it sleeps in; "0" or empty when the kernel does not say
  uint64_t Switches = 0;    // times it has left the CPU, by choice or not
  ProcessCounters Counters;
  // The process did not run while it was looked at: the state and the number
  // of switches read before and after the rest are the same.
  bool Steady = false;
};

ProcessSample SampleProcess(pid_t pid);
char ProcessState(pid_t pid);
ProcessCounters CountersOf(pid_t pid);

// What a sleeping process waits for, told by the name of the kernel function
// it sleeps in. Names are the kernel's own C functions, the same on every
// architecture: poll and select (poll_schedule_timeout, do_select, do_sys_poll
// ...) are waits for input, anything else (hrtimer_nanosleep for a timed pause,
// do_wait, pipe_write ...) is not.
enum class Sleep { ForInput, Other, Unnamed };
Sleep KindOfSleep(std::string_view wait_channel);

}  // namespace quorven::terminal
