// Code page 437: every one of its 256 characters as the Unicode glyph it shows.
#pragma once

#include <cstddef>
#include <optional>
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

// The code page 437 character that shows a glyph, or nothing when the code page
// has no such glyph. The blank is 0x20.
std::optional<unsigned char> Cp437Code(char32_t glyph);

// Reads one UTF-8 character of text from `at` and moves `at` past it; a byte
// that does not start a well-formed character is read alone, as nothing.
std::optional<char32_t> NextUtf8(std::string_view text, size_t& at);

// Text from outside (UTF-8) as code page 437, to be shown glyph by glyph: each
// character as the code that shows it, a control character as the code of its
// number (so its picture shows), anything else as '?'.
std::string Cp437FromUtf8(std::string_view text);

}  // namespace quorven
