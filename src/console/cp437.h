// Code page 437: every one of its 256 characters as the Unicode glyph it shows.
#pragma once

#include <string>
#include <string_view>

namespace quorven {

// The glyph of a code page 437 character; codes 0-31 and 127 are the console's
// pictures (smileys, arrows, the house), never control codes.
char32_t Cp437Glyph(unsigned char code);

// Appends the UTF-8 form of a Unicode code point.
void AppendUtf8(std::string& out, char32_t cp);

// A code page 437 text as UTF-8, every byte through the glyph table.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace quorven
