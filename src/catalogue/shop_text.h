// How the bytes of a shop's file become its code page 437 text: a UTF-8 byte
// order mark skipped, a file of UTF-8 turned into code page 437 codes with
// stand-ins for what the code page lacks, and any other file taken byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorven {

// A character of a UTF-8 file that code page 437 has no code for.
struct StandIn {
  std::size_t Position = 0;  // where its stand-in begins in the text
  char32_t Character = 0;    // the character the file holds
  std::string Text;          // what stands for it
};

struct ShopText {
  std::string Text;       // code page 437
  bool FromUtf8 = false;  // read as UTF-8: valid UTF-8 with characters beyond ASCII
  std::vector<StandIn> StandIns;
};

// Returns the file's text. A file that is valid UTF-8 and holds characters
// beyond ASCII is read as UTF-8: each character as its code page 437 code from
// 128 up, every other one as its stand-in. Any other file is its bytes as they
// are. A byte order mark at the start is dropped either way.
ShopText DecodeShopText(std::string file);

// Where the text stops being UTF-8: the first byte that starts no well-formed
// character; the text's length when every byte is part of one.
std::size_t NotUtf8At(std::string_view text);

// What stands for a character that code page 437 lacks: an ASCII look-alike
// where one is plain (letters without their accents, "-" for dashes, quotes for
// curly quotes), "?" for any other.
std::string StandInFor(char32_t character);

// Returns a text read from UTF-8 in its UTF-8 form again, as the file system
// names it: ASCII as it is, each code from 128 up as its glyph.
std::string Utf8FormOf(std::string_view text);

}  // namespace quorven
