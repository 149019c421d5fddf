// Codes that set the look, sent together as one where they can be.
#pragma once

#include <string>
#include <string_view>

namespace quorven {

// Appends a code to `out`. A select-graphic-rendition code (ESC [ digits and
// semicolons m) that follows another is joined to it, one code with the
// parameters of both in order, which the terminal takes as it takes the two:
// a colour and a background in 8 or 9 bytes, not 10. Any other code is
// appended as it is.
void AppendLookCode(std::string& out, std::string_view code);

}  // namespace quorven
