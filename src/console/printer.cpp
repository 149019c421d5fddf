// Printer output with the 80-column rule.
#include "console/printer.h"

#include <cstddef>
#include <utility>

namespace quorven {
namespace {

constexpr std::size_t kWidth = kPrinterColumns;

}  // namespace

void Printer::Write(std::string_view text) {
  if (line_.size() + text.size() > kWidth) LineEnd();
  for (char c : text) {
    line_ += c;
    if (line_.size() == kWidth) LineEnd();
  }
}

void Printer::LineEnd() {
  lines_.push_back(std::move(line_));
  line_.clear();
}

}  // namespace quorven
