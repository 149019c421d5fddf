// The key-wait notice: one whole line per notice on the pipe named, and nothing
// written anywhere when the name is not a plain number of a pipe open for writing.
#include "terminal/key_wait_notice.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace quorven {
namespace {

// A pipe whose read end never blocks.
class Pipe {
 public:
  Pipe() {
    if (pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) ends_[0] = ends_[1] = -1;
  }
  ~Pipe() {
    for (int fd : ends_)
      if (fd >= 0) close(fd);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int WriteEnd() const { return ends_[1]; }
  // Everything written so far.
  std::string Take() {
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(ends_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    return text;
  }

 private:
  int ends_[2];
};

TEST(KeyWaitNotice, EachNoticeIsALineOfTheBytesReadAndTheWindowSize) {
  Pipe pipe;
  KeyWaitNotice notice(std::to_string(pipe.WriteEnd()).c_str());
  notice.Tell(25, 80);
  notice.CountRead(3);
  notice.CountRead(4096);
  notice.Tell(20, 60);
  notice.Tell(20, 60);
  EXPECT_EQ(pipe.Take(), "0 25 80\n4099 20 60\n4099 20 60\n");
}

TEST(KeyWaitNotice, NothingIsWrittenUnlessAPipeForWritingIsNamedPlainly) {
  Pipe pipe;
  const std::string number = std::to_string(pipe.WriteEnd());
  FILE* file = tmpfile();
  ASSERT_NE(file, nullptr);
  struct Case {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"a sign", "+" + number},
      {"a blank before", " " + number},
      {"a blank after", number + " "},
      {"a letter after", number + "x"},
      {"empty", ""},
      {"beyond an int, the pipe's number modulo 2^32", std::to_string((uint64_t{1} << 32) + pipe.WriteEnd())},
      {"a regular file open for writing", std::to_string(fileno(file))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    KeyWaitNotice notice(c.Text.c_str());
    notice.CountRead(1);
    notice.Tell(25, 80);
    EXPECT_EQ(pipe.Take(), "");
    struct stat written {};
    ASSERT_EQ(fstat(fileno(file), &written), 0);
    EXPECT_EQ(written.st_size, 0);
  }
  KeyWaitNotice unset(nullptr);
  unset.Tell(25, 80);
  EXPECT_EQ(pipe.Take(), "");
  fclose(file);
}

// A number that named nothing when the notice was made stays unused, even once
// a pipe has been opened under it.
TEST(KeyWaitNotice, TheDescriptorIsCheckedOnceWhenTheNoticeIsMade) {
  int unused = dup(STDERR_FILENO);
  ASSERT_GE(unused, 0);
  close(unused);
  KeyWaitNotice notice(std::to_string(unused).c_str());
  Pipe pipe;
  ASSERT_EQ(dup2(pipe.WriteEnd(), unused), unused);
  notice.Tell(25, 80);
  EXPECT_EQ(pipe.Take(), "");
  close(unused);
}

}  // namespace
}  // namespace quorven
