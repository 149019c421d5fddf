// The bytes a crash sends to give the terminal back: kept whole up to their
// room, and sent as they were made.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "terminal/terminal_output.h"

namespace quorven {
namespace {

// What Send writes to standard output, caught on a pipe for the while.
std::string SentBy(const ReleaseBytes& release) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return "(no pipe)";
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  dup2(ends[1], STDOUT_FILENO);
  release.Send();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(ends[1]);
  std::string sent;
  char buffer[256];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) sent.append(buffer, static_cast<size_t>(got));
  close(ends[0]);
  return sent;
}

TEST(ReleaseBytes, SendsTheCodesAsMade) {
  const std::string codes = "\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l";
  EXPECT_EQ(SentBy(ReleaseBytes(codes)), codes);
  EXPECT_EQ(SentBy(ReleaseBytes()), "");
}

TEST(ReleaseBytes, CodesBeyondTheirRoomAreLeftOut) {
  const std::string codes = std::string(ReleaseBytes::kCapacity, 'a') + "beyond";
  const ReleaseBytes release(codes);
  EXPECT_EQ(release.View(), codes.substr(0, ReleaseBytes::kCapacity));
  EXPECT_EQ(SentBy(release), codes.substr(0, ReleaseBytes::kCapacity));
}

}  // namespace
}  // namespace quorven
