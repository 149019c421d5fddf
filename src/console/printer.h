// The printer as the report writes to it: lines of at most 80 characters, kept
// in code page 437 as the catalogue holds them, to be handed over as one job.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorven {

inline constexpr int kPrinterColumns = 80;

class Printer {
 public:
  // A text that does not fit in the rest of the line starts a new one; a line
  // ends at once after its 80th character.
  void Write(std::string_view text);
  void LineEnd();

  // The lines ended so far, each without its line end.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::string line_;  // the line being written
};

}  // namespace quorven
