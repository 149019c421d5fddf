// The key-wait notice: the descriptor checked once, then a short line written
// whole (a pipe takes up to PIPE_BUF bytes in one piece).
#include "terminal/key_wait_notice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace quorven {
namespace {

// The descriptor written as plain decimal digits, or -1.
int DescriptorNumber(const char* text) {
  if (text == nullptr || *text == '\0') return -1;
  long number = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return -1;
    number = number * 10 + (*c - '0');
    if (number > INT_MAX) return -1;
  }
  return static_cast<int>(number);
}

// True for an open descriptor of a pipe that can be written.
bool IsWritablePipe(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) return false;
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && ((flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR);
}

}  // namespace

KeyWaitNotice::KeyWaitNotice(const char* descriptor) {
  const int fd = DescriptorNumber(descriptor);
  if (fd >= 0 && IsWritablePipe(fd)) fd_ = fd;
}

KeyWaitNotice KeyWaitNotice::FromEnvironment() { return KeyWaitNotice(std::getenv(kKeyWaitNoticeVariable)); }

void KeyWaitNotice::Tell(int lines, int columns) {
  if (fd_ < 0) return;
  char line[64];
  const int length =
      std::snprintf(line, sizeof line, "%llu %d %d\n", static_cast<unsigned long long>(read_), lines, columns);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof line) return;
  const ssize_t written = write(fd_, line, static_cast<size_t>(length));
  if (written < 0 && errno != EINTR) fd_ = -1;
}

}  // namespace quorven
