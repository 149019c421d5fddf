// Re-encoding the printed report for its receiver.
#include "platform/print_job.h"

#include <optional>

#include "console/cp437.h"
#include "platform/glyph_fallback.h"

namespace quorven {

std::string EncodeJob(std::string_view job, PrinterCharset charset, LineEnds ends) {
  std::string out;
  out.reserve(job.size());
  for (size_t at = 0; at < job.size();) {
    const size_t start = at;
    char32_t character = 0;
    std::optional<char32_t> cp;
    if (DecodeUtf8(job, at, character))
      cp = character;
    else
      ++at;
    if (cp == U'\r') {
      // The console's printer writes CR only as the start of a line end.
      if (ends == LineEnds::CrLf) out += '\r';
      continue;
    }
    if (cp == U'\n' || charset == PrinterCharset::Utf8) {
      out.append(job, start, at - start);
      continue;
    }
    const std::optional<unsigned char> code = cp ? Cp437Code(*cp) : std::nullopt;
    if (!code) {
      out += '?';
    } else if (*code < 0x20 || *code == 0x7F) {
      out += NarrowGlyphOf(*code).Ascii;
    } else {
      out += static_cast<char>(*code);
    }
  }
  return out;
}

}  // namespace quorven
