// The report's code page 437 lines encoded for their receiver: character set
// and line ends.
#include "printing/print_job.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"

namespace quorven {
namespace {

TEST(EncodeJob, CharsetAndLineEnds) {
  // A rule, an accented letter, the data bytes 0x0D and 0x7F (the note and the
  // house), an empty line: only the line ends are line ends.
  const std::vector<std::string> lines = {"\xc4 Caf\x82 \x0d\x7f", "", "end"};
  struct Case {
    PrinterCharset charset;
    LineEnds ends;
    std::string encoded;
  } cases[] = {
      {PrinterCharset::Utf8, LineEnds::CrLf, "\xe2\x94\x80 Caf\xc3\xa9 \xe2\x99\xaa\xe2\x8c\x82\r\n\r\nend\r\n"},
      {PrinterCharset::Utf8, LineEnds::Lf, "\xe2\x94\x80 Caf\xc3\xa9 \xe2\x99\xaa\xe2\x8c\x82\n\nend\n"},
      // The note and the house are control codes on a line printer: stand-ins.
      {PrinterCharset::Cp437, LineEnds::CrLf, "\xc4 Caf\x82 ??\r\n\r\nend\r\n"},
      {PrinterCharset::Cp437, LineEnds::Lf, "\xc4 Caf\x82 ??\n\nend\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeJob(lines, c.charset, c.ends), c.encoded);
  EXPECT_EQ(EncodeJob({}, PrinterCharset::Utf8, LineEnds::CrLf), "");
}

std::string AllBytes() {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  return all;
}

TEST(EncodeJob, NoControlCodeButTheLineEndsReachACodePage437Printer) {
  const std::string encoded = EncodeJob({AllBytes()}, PrinterCharset::Cp437, LineEnds::CrLf);
  ASSERT_EQ(encoded.size(), 258u);
  for (size_t k = 0; k < 256; ++k) {
    const unsigned char byte = static_cast<unsigned char>(encoded[k]);
    EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << k;
    // Every glyph a line printer can show is its own code.
    if (k >= 0x20 && k != 0x7F) {
      EXPECT_EQ(byte, k);
    }
  }
  EXPECT_EQ(encoded.substr(256), "\r\n");
}

TEST(EncodeJob, InUtf8EveryByteIsAPrintableGlyph) {
  const std::string encoded = EncodeJob({AllBytes()}, PrinterCharset::Utf8, LineEnds::CrLf);
  ASSERT_EQ(encoded.substr(encoded.size() - 2), "\r\n");
  std::vector<char32_t> glyphs;
  size_t at = 0;
  for (char32_t glyph = 0; at < encoded.size() - 2;) {
    ASSERT_TRUE(DecodeUtf8(encoded, at, glyph)) << "not UTF-8 at " << at;
    glyphs.push_back(glyph);
  }
  ASSERT_EQ(glyphs.size(), 256u);
  for (size_t k = 0; k < 256; ++k) {
    const char32_t glyph = glyphs[k];
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << k;
    if (k >= 0x20 && k < 0x7F) {
      EXPECT_EQ(glyph, k);
    }
  }
  // The pictures and letters of bytes a hostile shop file holds, as the
  // console shows them: NUL a blank, ESC the left arrow, BEL the bullet, the
  // tab a ring, 0x9B the cent sign, 0xE9 theta, 0x7F the house.
  const std::pair<unsigned char, char32_t> shown[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x08, U'\u25D8'}, {0x09, U'\u25CB'},
      {0x0C, U'\u2640'}, {0x1B, U'\u2190'}, {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x82, U'\u00E9'},
      {0x9B, U'\u00A2'}, {0xC4, U'\u2500'}, {0xCD, U'\u2550'}, {0xE9, U'\u0398'}, {0xFF, U'\u00A0'}};
  for (const auto& [code, glyph] : shown) EXPECT_EQ(glyphs[code], glyph) << int(code);
}

}  // namespace
}  // namespace quorven
