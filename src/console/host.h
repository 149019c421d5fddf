// What the system needs from the machine it runs on: a keyboard, a bell, a clock
// for the message pauses and the time of day, and a print spooler. The real one draws the console
// model on a terminal whenever it waits; tests script it in memory.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quorven {

// Message pauses, in the proportion of their idle counts.
enum class PauseLength : int { Short = 100, Medium = 500, Long = 1000 };

// What became of a print job: taken whole, or refused and not printed at all,
// with the reason in the print system's own words (UTF-8). A taken job may
// carry a note the user is to see before going on (UTF-8).
struct PrintResult {
  bool Taken = true;
  std::string Reason;
  std::string Note;

  static PrintResult Accepted() { return {}; }
  static PrintResult AcceptedWith(std::string note) { return {true, "", std::move(note)}; }
  static PrintResult Refused(std::string reason) { return {false, std::move(reason), {}}; }
  bool operator==(const PrintResult&) const = default;
};

// A moment on the host's clock, in its local time, to the minute.
struct LocalTime {
  int Year = 0;
  int Month = 0;  // 1 to 12
  int Day = 0;    // 1 to 31
  int Hour = 0;   // 0 to 23
  int Minute = 0;
  bool operator==(const LocalTime&) const = default;
};

class Host {
 public:
  virtual ~Host() = default;
  // Blocks until a key is pressed and returns it (see keys.h).
  virtual int ReadKey() = 0;
  // An idle pause; keys typed meanwhile stay queued.
  virtual void Pause(PauseLength length) = 0;
  virtual void Bell() = 0;
  // The time of day now, as the host's clock and time zone give it.
  virtual LocalTime Now() = 0;
  // Hands one whole print job to the print system: its lines in code page 437
  // as the report wrote them, each without its line end. Returns within its
  // deadline, having printed the job once or not at all.
  virtual PrintResult SubmitPrintJob(const std::vector<std::string>& lines) = 0;
  // What became of jobs taken earlier since the last call: one reason for
  // each that ended without printing (UTF-8). Returns at once, whatever the
  // print system is doing.
  virtual std::vector<std::string> TakePrintNews() { return {}; }
};

}  // namespace quorven
