// Code page 437: every one of its 256 characters as the Unicode glyph it shows,
// the way back from a glyph to its code, and the UTF-8 forms of glyphs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorven {

// Returns the glyph of a code page 437 character; codes 0-31 and 127 are the
// console's pictures (smileys, arrows, the house), never control codes.
char32_t Cp437Glyph(unsigned char code);

// Returns the code that shows the glyph: ASCII for itself (so U+0020 is 0x20,
// never 0x00), the rest of the table for its pictures and letters; nothing when
// code page 437 has no such character.
std::optional<unsigned char> Cp437Code(char32_t glyph);

// Decodes one well-formed UTF-8 character at text[position] and moves the
// position past it; false, with nothing moved, for a byte that does not start
// one (a stray continuation byte, an overlong form, a surrogate, a sequence cut
// short or beyond U+10FFFF).
bool DecodeUtf8(std::string_view text, std::size_t& position, char32_t& character);

// Returns how many bytes the UTF-8 character that starts with this byte has: 1
// for ASCII, 2 to 4 for a lead byte; 0 for a byte that starts none (a
// continuation byte, C0, C1, F5 to FF).
std::size_t Utf8SequenceLength(unsigned char lead);

// Returns how many of the first bytes of text begin one well-formed UTF-8
// character: its length when it stands there whole, fewer when it is cut short
// or broken after them, 0 when the first byte starts none. The one rule of what
// UTF-8 is: DecodeUtf8 takes a character only where this finds it whole.
std::size_t Utf8CharacterStart(std::string_view text);

// Appends the UTF-8 form of a Unicode code point.
void AppendUtf8(std::string& out, char32_t cp);

// Text from outside (UTF-8) as code page 437, to be shown glyph by glyph: each
// character as the code that shows it (a control character as the code of its
// number, so its picture shows), anything else, and each byte that is not
// UTF-8, as '?'.
std::string Cp437FromUtf8(std::string_view text);

}  // namespace quorven
