// The terminal's wait on pipes standing in for its input and the wake
// descriptor: what ends it, what it leaves queued, and its time.
#include "terminal/terminal_wait.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace quorven {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A pipe whose ends can be written to and closed one at a time.
class Pipe {
 public:
  Pipe() {
    if (pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) ends_[0] = ends_[1] = -1;
  }
  ~Pipe() {
    for (int& fd : ends_) Close(fd);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int ReadEnd() const { return ends_[0]; }
  void Write() const { ASSERT_EQ(write(ends_[1], "k", 1), 1); }
  // The bytes queued, untouched.
  int Queued() const {
    int count = -1;
    return ioctl(ends_[0], FIONREAD, &count) == 0 ? count : -1;
  }
  void CloseReadEnd() { Close(ends_[0]); }
  void CloseWriteEnd() { Close(ends_[1]); }

 private:
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int ends_[2];
};

enum class Input { Quiet, Typed, HungUp, Closed };

TEST(WaitOnTerminal, EndsForWhatIsReadyAndLeavesTheRestAlone) {
  const struct Case {
    const char* Name;
    Input State;
    bool ForBytes;
    bool Signal;
    WaitEnd Expected;
  } cases[] = {
      {"a key typed, for bytes", Input::Typed, true, false, {true, false, false}},
      {"a key typed, in a pause: left queued", Input::Typed, false, false, {false, false, false}},
      {"a signal", Input::Quiet, true, true, {false, false, true}},
      {"a signal while a key waits", Input::Typed, true, true, {true, false, true}},
      {"a signal in a pause", Input::Typed, false, true, {false, false, true}},
      {"hung up, for bytes", Input::HungUp, true, false, {false, true, false}},
      {"hung up, in a pause", Input::HungUp, false, false, {false, true, false}},
      {"no input at all", Input::Closed, false, false, {false, true, false}},
      {"nothing", Input::Quiet, true, false, {false, false, false}},
  };
  for (const Case& c : cases) {
    Pipe input, wake;
    if (c.State == Input::Typed) input.Write();
    if (c.State == Input::HungUp) input.CloseWriteEnd();
    // A descriptor no longer open, its number kept: nothing is opened meanwhile.
    const int input_fd = input.ReadEnd();
    if (c.State == Input::Closed) input.CloseReadEnd();
    if (c.Signal) wake.Write();
    // Whatever is ready ends the wait at once; with nothing, the time does.
    const WaitEnd end = WaitOnTerminal({input_fd, c.ForBytes, wake.ReadEnd(), Clock::now() + milliseconds(20)});
    EXPECT_EQ(end.Bytes, c.Expected.Bytes) << c.Name;
    EXPECT_EQ(end.Gone, c.Expected.Gone) << c.Name;
    EXPECT_EQ(end.Woken, c.Expected.Woken) << c.Name;
    if (c.State == Input::Typed) {
      EXPECT_EQ(input.Queued(), 1) << c.Name << ": the wait reads nothing";
    }
    if (c.Signal) {
      EXPECT_EQ(wake.Queued(), 1) << c.Name << ": draining is the caller's";
    }
  }
}

TEST(WaitOnTerminal, WithoutAWakeDescriptorOnlyTheInputIsWatched) {
  Pipe input;
  input.Write();
  const WaitEnd end = WaitOnTerminal({input.ReadEnd(), true, -1, std::nullopt});
  EXPECT_TRUE(end.Bytes);
  EXPECT_FALSE(end.Woken);
}

TEST(WaitOnTerminal, ATimeIsNeverCutShortNorOverslept) {
  Pipe input;
  // Not a whole number of milliseconds: a timeout rounded down would end early.
  for (const auto length : {std::chrono::microseconds(0), std::chrono::microseconds(30'500)}) {
    const auto until = Clock::now() + length;
    const WaitEnd end = WaitOnTerminal({input.ReadEnd(), true, -1, until});
    const auto woke = Clock::now();
    EXPECT_FALSE(end.Bytes || end.Gone || end.Woken);
    EXPECT_GE(woke, until) << length.count() << " us";
    EXPECT_LT(woke, until + milliseconds(500)) << length.count() << " us";
  }
  // A time already past ends the wait at once.
  const auto before = Clock::now();
  WaitOnTerminal({input.ReadEnd(), true, -1, before - milliseconds(100)});
  EXPECT_LT(Clock::now(), before + milliseconds(500));
}

TEST(WaitOnTerminal, WithoutATimeItSleepsUntilSomethingComes) {
  Pipe input, wake;
  // Taken before the thread starts, whose sleep may begin at once.
  const auto before = Clock::now();
  std::thread signal([&] {
    std::this_thread::sleep_for(milliseconds(50));
    wake.Write();
  });
  const WaitEnd end = WaitOnTerminal({input.ReadEnd(), true, wake.ReadEnd(), std::nullopt});
  signal.join();
  EXPECT_TRUE(end.Woken);
  EXPECT_GE(Clock::now(), before + milliseconds(50));
}

}  // namespace
}  // namespace quorven
