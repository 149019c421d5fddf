// Printer output with the 80-column rule.
#include "console/printer.h"

#include "console/cp437.h"

namespace quorven {

void Printer::Write(std::string_view text) {
  if (column_ + static_cast<int>(text.size()) > kPrinterColumns) LineEnd();
  for (char c : text) {
    AppendUtf8(job_, Cp437Glyph(static_cast<unsigned char>(c)));
    if (++column_ == kPrinterColumns) LineEnd();
  }
}

void Printer::LineEnd() {
  job_ += "\r\n";
  column_ = 0;
}

void Printer::Discard() {
  job_.clear();
  column_ = 0;
}

}  // namespace quorven
