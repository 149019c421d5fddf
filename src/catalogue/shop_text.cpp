// Reading a shop file's bytes as code page 437, from UTF-8 where it is UTF-8.
#include "catalogue/shop_text.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "console/cp437.h"

namespace quorven {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The base letters of Latin Extended-A, U+0100 to U+017F; '*' marks the four
// ligatures, which stand as two letters.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii**JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "Oo**RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

// Returns a letter of Latin-1, U+00C0 to U+00FF, without its accent; the ones
// code page 437 has never get here.
char Latin1Base(char32_t c) {
  constexpr std::string_view kBase =
      "AAAAAAACEEEEIIII"   // U+00C0
      "DNOOOOOxOUUUUYTs"   // U+00D0
      "aaaaaaaceeeeiiii"   // U+00E0
      "dnooooo/ouuuuyty";  // U+00F0
  return kBase[c - 0xC0];
}

bool StartsWithByteOrderMark(std::string_view bytes) { return bytes.substr(0, 3) == kByteOrderMark; }

// Returns whether the bytes hold a character beyond ASCII and every one is
// well-formed UTF-8. ASCII is skipped a word at a time: most shop files are
// ASCII alone.
bool IsUtf8BeyondAscii(std::string_view bytes) {
  size_t position = 0;
  while (position + sizeof(uint64_t) <= bytes.size()) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + position, sizeof word);
    if (word & 0x8080808080808080u) break;
    position += sizeof word;
  }
  while (position < bytes.size() && static_cast<unsigned char>(bytes[position]) < 0x80) ++position;
  if (position == bytes.size()) return false;
  while (position < bytes.size()) {
    char32_t character;
    if (!DecodeUtf8(bytes, position, character)) return false;
  }
  return true;
}

}  // namespace

size_t NotUtf8At(std::string_view text) {
  size_t position = 0;
  while (position < text.size()) {
    char32_t character;
    if (!DecodeUtf8(text, position, character)) break;
  }
  return position;
}

std::string StandInFor(char32_t c) {
  if ((c >= 0x2010 && c <= 0x2015) || c == 0x2212 || c == 0x00AF) return "-";
  if ((c >= 0x2018 && c <= 0x201B) || c == 0x2032 || c == 0x00B4 || c == 0x02BC) return "'";
  if ((c >= 0x201C && c <= 0x201F) || c == 0x2033) return "\"";
  if ((c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000) return " ";
  if (c == 0x2039) return "<";
  if (c == 0x203A) return ">";
  if (c == 0x2026) return "...";
  if (c == 0x2022) return "*";
  if (c == 0x00D7) return "x";
  if (c == 0x00A6) return "|";
  if (c == 0x00B9) return "1";
  if (c == 0x00B3) return "3";
  if (c == 0x00BE) return "3/4";
  if (c == 0x00A9) return "(C)";
  if (c == 0x00AE) return "(R)";
  if (c == 0x2122) return "TM";
  if (c == 0x00DE) return "Th";
  if (c == 0x00FE) return "th";
  if (c >= 0x00C0 && c <= 0x00FF && c != 0x00D7 && c != 0x00F7) return std::string(1, Latin1Base(c));
  if (c >= 0x0100 && c <= 0x017F) {
    switch (c) {
      case 0x0132:
        return "IJ";
      case 0x0133:
        return "ij";
      case 0x0152:
        return "OE";
      case 0x0153:
        return "oe";
      default:
        return std::string(1, kLatinExtendedA[c - 0x0100]);
    }
  }
  return "?";
}

ShopText DecodeShopText(std::string file) {
  if (StartsWithByteOrderMark(file)) file.erase(0, kByteOrderMark.size());
  ShopText shop;
  if (!IsUtf8BeyondAscii(file)) {
    shop.Text = std::move(file);
    return shop;
  }
  const std::string_view bytes = file;
  shop.FromUtf8 = true;
  shop.Text.reserve(bytes.size());
  for (size_t position = 0; position < bytes.size();) {
    char32_t character = 0;
    DecodeUtf8(bytes, position, character);
    if (character < 0x80) {
      shop.Text += static_cast<char>(character);
      continue;
    }
    // Only codes from 128 up: the pictures of codes below 32 are control codes
    // to the reading rules (CR, LF, Ctrl-Z) and to a printer.
    std::optional<unsigned char> code = Cp437Code(character);
    if (code && *code >= 0x80) {
      shop.Text += static_cast<char>(*code);
      continue;
    }
    StandIn stand_in{shop.Text.size(), character, StandInFor(character)};
    shop.Text += stand_in.Text;
    shop.StandIns.push_back(std::move(stand_in));
  }
  return shop;
}

std::string Utf8FormOf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char code = static_cast<unsigned char>(c);
    if (code < 0x80)
      out += c;
    else
      AppendUtf8(out, Cp437Glyph(code));
  }
  return out;
}

}  // namespace quorven
