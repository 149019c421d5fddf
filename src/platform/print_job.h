// The printed report as each receiver takes it: its character set and its line ends.
#pragma once

#include <string>
#include <string_view>

namespace quorven {

enum class PrinterCharset {
  Utf8,   // every glyph as Unicode: what the print system's text filters read
  Cp437,  // one byte a glyph, for a raw queue in front of an old line printer
};

enum class LineEnds { CrLf, Lf };

// Re-encodes a job as the console's printer holds it (UTF-8, CR LF line ends).
// In code page 437 the pictures of the control codes (smileys, arrows, the
// house) go out as their ASCII stand-ins, because a line printer takes those
// bytes as commands: the only control codes sent are the line ends.
std::string EncodeJob(std::string_view job, PrinterCharset charset, LineEnds ends);

}  // namespace quorven
