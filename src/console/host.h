// What the system needs from the machine it runs on: a keyboard, a bell, a clock
// for the message pauses and a print spooler. The real one draws the console
// model on a terminal whenever it waits; tests script it in memory.
#pragma once

#include <string>

namespace quorven {

// Message pauses, in the proportion of their idle counts.
enum class PauseLength : int { Short = 100, Medium = 500, Long = 1000 };

enum class PrintResult { Accepted, TimeOut };

class Host {
 public:
  virtual ~Host() = default;
  // Blocks until a key is pressed and returns it (see keys.h).
  virtual int ReadKey() = 0;
  // True when a key is waiting; never blocks.
  virtual bool KeyWaiting() = 0;
  // An idle pause; keys typed meanwhile stay queued.
  virtual void Pause(PauseLength length) = 0;
  virtual void Bell() = 0;
  // Hands one whole print job (UTF-8, CR LF line ends) to the spooler.
  virtual PrintResult SubmitPrintJob(const std::string& job) = 0;
};

}  // namespace quorven
