// The code page 437 glyph table.
#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace quorven {
namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00-0x1F: the pictures the console shows for control codes
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20-0x7E: ASCII
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E,
    // 0x7F: the house
    0x2302,
    // 0x80-0xAF: accented letters, currency, punctuation
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0-0xDF: shades, box drawing, blocks
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xFF: Greek letters and mathematics
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

}  // namespace

// Any unsigned char is a valid index into the 256 entries, so no range check is needed. The
// mapping does not fully reverse: codes 0x00 and 0x20 both give a space, which Cp437Code takes
// back to 0x20 only.
char32_t Cp437Glyph(unsigned char code) { return kGlyphs[code]; }

// Values below 0x80 come back unchanged without a search, control codes included, so U+0007 gives
// 7 although the table shows a picture for that code. A glyph the code page lacks gives nullopt.
std::optional<unsigned char> Cp437Code(char32_t glyph) {
  if (glyph < 0x80) return static_cast<unsigned char>(glyph);
  // The glyphs beyond ASCII, sorted once for a binary search; each stands in the table once.
  static const std::vector<std::pair<char32_t, unsigned char>> kByGlyph = [] {
    std::vector<std::pair<char32_t, unsigned char>> sorted;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code)
      if (kGlyphs[code] >= 0x80) sorted.emplace_back(kGlyphs[code], static_cast<unsigned char>(code));
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  // Pairs compare by glyph and then by code, so a probe with code 0 sorts at or before the entry
  // for its glyph, and lower_bound lands on that entry if there is one. U+00E9 finds 0x82.
  auto found = std::lower_bound(kByGlyph.begin(), kByGlyph.end(), std::make_pair(glyph, static_cast<unsigned char>(0)));
  if (found == kByGlyph.end() || found->first != glyph) return std::nullopt;
  return found->second;
}

// On failure neither position nor character is changed, so a caller that loops must step over the
// bad byte itself or it would never advance.
bool DecodeUtf8(std::string_view text, size_t& position, char32_t& character) {
  if (position >= text.size()) return false;
  const unsigned char lead = static_cast<unsigned char>(text[position]);
  const size_t length = Utf8SequenceLength(lead);
  // A sequence cut short by the end of the text counts fewer bytes than its lead asks for and is
  // refused here, which keeps the loop below inside the text.
  if (length == 0 || Utf8CharacterStart(text.substr(position)) != length) return false;
  // The bits the lead byte carries, then six from each continuation byte.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  // For E2 98 BA the lead leaves 2, the next byte makes it 0x98 and the last one 0x263A.
  for (size_t k = 1; k < length; ++k) value = (value << 6) | (static_cast<unsigned char>(text[position + k]) & 0x3F);
  character = value;
  position += length;
  return true;
}

// Returns 0 for a byte that cannot begin a character: a continuation byte, C0 and C1 (overlong
// forms only), and F5 upwards (past U+10FFFF).
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Counts the leading bytes that fit one well-formed character, whole or not: E2 98 at the end of
// the text gives 2 of 3, E2 followed by a letter gives 1, and a bad lead or empty text gives 0.
size_t Utf8CharacterStart(std::string_view text) {
  if (text.empty()) return 0;
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  const size_t length = Utf8SequenceLength(lead);
  // The second byte's range rules out the overlong forms (after E0 and F0), the
  // surrogates (after ED) and what lies beyond U+10FFFF (after F4).
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  size_t begun = length == 0 ? 0 : 1;
  for (; begun < length && begun < text.size(); ++begun) {
    const unsigned char follow = static_cast<unsigned char>(text[begun]);
    // Only the second byte has the narrowed range; later ones need just the 10xxxxxx pattern. ED
    // A0 80 stops at 1, since A0 is above 9F.
    if (begun == 1 ? follow < low || follow > high : (follow & 0xC0) != 0x80) break;
  }
  return begun;
}

// The value is not checked, so the caller must pass a code point up to U+10FFFF that is no
// surrogate. U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  // Made whole, then appended at once.
  char bytes[4];
  size_t size;
  if (cp < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    size = 2;
  } else if (cp < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    size = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
    bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
    size = 4;
  }
  // The size is passed because the array has no terminating zero.
  out.append(bytes, size);
}

// Gives one byte for each decoded character and one '?' for each byte that does not decode, so a
// broken sequence may leave several.
std::string Cp437FromUtf8(std::string_view text) {
  std::string out;
  for (size_t position = 0; position < text.size();) {
    char32_t character = 0;
    std::optional<unsigned char> code;
    if (DecodeUtf8(text, position, character))
      code = Cp437Code(character);
    else
      ++position;
    // The code is still empty after a failed decode as well as for a character outside the code
    // page, so both end as '?'.
    out += code ? static_cast<char>(*code) : '?';
  }
  return out;
}

}  // namespace quorven
