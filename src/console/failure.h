// Failures of the console, file and printer operations, carried by their kind
// to the one failure handler above them.
#pragma once

#include <stdexcept>
#include <string>

namespace quorven {

// What went wrong, by the console's own failure codes.
enum class FailureKind : int {
  IllegalFunctionCall = 5,  // a colour or screen position out of range
  FileNotFound = 53,
  DeviceIo = 57,  // a read error
  BadFileName = 64,
  PermissionDenied = 70,
  PathAccess = 75,         // a directory, or a folder that is not there
  CatalogueFormat = 1000,  // a catalogue beyond what the files may hold
};

class Failure : public std::runtime_error {
 public:
  // File names the file concerned (may be empty); Reason says what went wrong.
  // Line is the line of that file, 0 when the failure is not tied to one.
  Failure(FailureKind kind, std::string file, std::string reason, int line = 0)
      : std::runtime_error(reason), Kind(kind), File(std::move(file)), Reason(std::move(reason)), Line(line) {}

  FailureKind Kind;
  std::string File;
  std::string Reason;
  int Line;
};

}  // namespace quorven
