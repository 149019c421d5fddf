// A host for in-memory runs: keys from a script, a bell and pauses that are
// counted, a clock that does not sleep and stands still at a fixed time of
// day, and a printer that records its jobs.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/keys.h"

namespace quorven::testing {

// Thrown when a run asks for a key after the script has ended, so no test hangs.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script has ended") {}
};

// Keys from text: '\r' or '\n' is Enter, '\x1b' Esc, '\b' Backspace; other
// characters are themselves.
std::vector<int> Keys(std::string_view text);

class FakeHost : public Host {
 public:
  void Type(std::string_view text);
  void Press(int key) { keys_.push_back(key); }
  size_t KeysLeft() const { return keys_.size(); }

  int ReadKey() override;
  void Pause(PauseLength length) override {
    Pauses.push_back(length);
    if (DuringPause) DuringPause();
  }
  void Bell() override { ++Bells; }
  LocalTime Now() override { return Clock; }
  PrintResult SubmitPrintJob(const std::vector<std::string>& lines) override;

  int Bells = 0;
  LocalTime Clock{2027, 1, 2, 18, 4};  // what Now() answers
  std::vector<PauseLength> Pauses;
  std::vector<std::vector<std::string>> PrintJobs;  // the jobs the spooler accepted, line by line
  int RefusedPrintJobs = 0;
  // Answers the spooler gives, one per job handed over; Accepted when empty.
  std::deque<PrintResult> PrinterAnswers;
  // Called before each key is handed over, to look at the screen mid-run.
  std::function<void()> BeforeKey;
  // Called during each pause, to see the message that stands meanwhile.
  std::function<void()> DuringPause;

 private:
  std::deque<int> keys_;
};

}  // namespace quorven::testing
