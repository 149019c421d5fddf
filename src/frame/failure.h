// Failures of the console, file and printer operations, carried by their code to
// the one failure handler, and the end of a run.
#pragma once

#include <stdexcept>
#include <string>

namespace quorven {

inline constexpr int kFailureIllegalCall = 5;      // a colour or screen position out of range
inline constexpr int kFailurePrinterTimeOut = 24;  // the printer did not take the job
inline constexpr int kFailureFileNotFound = 53;
inline constexpr int kFailureDeviceIo = 57;  // a read error
inline constexpr int kFailureBadFileName = 64;
inline constexpr int kFailurePermissionDenied = 70;
inline constexpr int kFailurePathAccess = 75;         // a directory, or a folder that is not there
inline constexpr int kFailureCatalogueFormat = 1000;  // a catalogue beyond what the files may hold

class Failure : public std::runtime_error {
 public:
  // File names the file concerned (may be empty); Reason says what went wrong.
  // Line is the line of that file, 0 when the failure is not tied to one.
  Failure(int code, std::string file, std::string reason, int line = 0)
      : std::runtime_error(reason), Code(code), File(std::move(file)), Reason(std::move(reason)), Line(line) {}

  int Code;
  std::string File;
  std::string Reason;
  int Line;
};

// Thrown to end the run at once, from however deep: the farewell screen or a
// fatal message has been drawn, and nothing else runs.
struct RunEnded {
  int ExitStatus;
};

// Thrown when the user gives up a print job at the printer message.
struct PrintingAbandoned {};

}  // namespace quorven
