// The printer port as the report sees it: text goes out character by character on
// 80-column lines ended by CR LF, and the whole job is handed over at its end.
#pragma once

#include <string>
#include <string_view>

namespace quorven {

inline constexpr int kPrinterColumns = 80;

class Printer {
 public:
  // A text that does not fit in the rest of the line starts a new one; after the
  // 80th character of a line CR LF follows at once.
  void Write(std::string_view text);
  void LineEnd();

  // The job so far, as UTF-8 with every character as its code page 437 glyph
  // and CR LF line ends.
  const std::string& Job() const { return job_; }
  void Discard();

 private:
  std::string job_;
  int column_ = 0;
};

}  // namespace quorven
