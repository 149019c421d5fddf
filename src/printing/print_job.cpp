// Encoding the printed report once, for its receiver.
#include "printing/print_job.h"

#include <string_view>

#include "console/cp437.h"
#include "console/glyph_fallback.h"

namespace quorven {

std::string EncodeJob(const std::vector<std::string>& lines, PrinterCharset charset, LineEnds ends) {
  const std::string_view line_end = ends == LineEnds::CrLf ? "\r\n" : "\n";
  std::string out;
  for (const std::string& line : lines) {
    for (const char c : line) {
      const auto code = static_cast<unsigned char>(c);
      if (charset == PrinterCharset::Utf8)
        AppendUtf8(out, Cp437Glyph(code));
      else if (code < 0x20 || code == 0x7F)
        out += NarrowGlyphOf(code).Ascii;
      else
        out += c;
    }
    out += line_end;
  }
  return out;
}

}  // namespace quorven
