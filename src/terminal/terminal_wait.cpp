// The terminal's wait as one poll of its input and the wake descriptor.
#include "terminal/terminal_wait.h"

#include <poll.h>

#include <algorithm>
#include <limits>

namespace quorven {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds for poll: up to the time and never short of it, at least 0; -1
// (no limit) without one.
int PollTimeout(std::optional<Clock::time_point> until) {
  if (!until) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, std::numeric_limits<int>::max()));
}

}  // namespace

WaitEnd WaitOnTerminal(const TerminalWait& wait) {
  // Without POLLIN asked for, poll still tells a hang-up, an error or a bad descriptor.
  pollfd watched[2] = {{wait.Input, static_cast<short>(wait.ForBytes ? POLLIN : 0), 0}, {wait.Wake, POLLIN, 0}};
  WaitEnd end;
  if (poll(watched, wait.Wake >= 0 ? 2 : 1, PollTimeout(wait.Until)) <= 0) return end;
  end.Bytes = (watched[0].revents & POLLIN) != 0;
  end.Gone = (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  end.Woken = (watched[1].revents & POLLIN) != 0;
  return end;
}

}  // namespace quorven
