// The key-wait notice: a line on a pipe, for whoever started the program and
// asked for it, each time the program is about to sleep waiting for a key.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorven {

// The environment variable that names the pipe's descriptor (its write end),
// as a decimal number.
inline constexpr const char* kKeyWaitNoticeVariable = "QUORVEN_READY_FD";

// Lets a watcher (the end-to-end tests) know that the program has drawn the
// screen, sent it all to the terminal and sleeps until a key comes, so that it
// need not guess from outside. Each notice is one line, "READ LINES COLUMNS\n":
// the bytes read from the terminal so far and the window size last taken, so
// that the watcher can tell a notice that answers its last key or resize from
// an older one. Without the variable, or when it names no pipe open for
// writing, nothing is written anywhere.
class KeyWaitNotice {
 public:
  KeyWaitNotice() = default;
  // The pipe named by `descriptor` (the variable's value, or null when unset).
  explicit KeyWaitNotice(const char* descriptor);
  // The pipe named by the environment.
  static KeyWaitNotice FromEnvironment();

  // Counts bytes read from the terminal.
  void CountRead(size_t bytes) { read_ += bytes; }
  // Writes one notice. A write cut short by a signal is dropped (the key wait
  // looks again and tells again); after any other failure, no more are written.
  void Tell(int lines, int columns);

 private:
  int fd_ = -1;
  uint64_t read_ = 0;
};

}  // namespace quorven
