// The printed report as each receiver takes it: its character set and its line ends.
#pragma once

#include <string>
#include <vector>

namespace quorven {

enum class PrinterCharset {
  Utf8,   // every glyph as Unicode: what the print system's text filters read
  Cp437,  // one byte a glyph, for a raw queue in front of an old line printer
};

enum class LineEnds { CrLf, Lf };

// Returns the job's bytes: its lines (code page 437, as the report wrote them)
// each followed by its line end. In UTF-8 every byte is its glyph; in code
// page 437 the pictures of the control codes (smileys, arrows, the house) go
// out as their ASCII stand-ins, because a line printer takes those bytes as
// commands: the only control codes sent are the line ends.
std::string EncodeJob(const std::vector<std::string>& lines, PrinterCharset charset, LineEnds ends);

}  // namespace quorven
