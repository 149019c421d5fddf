// The report re-encoded for its receiver: character set and line ends.
#include "platform/print_job.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace quorven {
namespace {

TEST(EncodeJob, CharsetAndLineEnds) {
  // As the console's printer holds it: a data byte 0x0D shows as its note glyph,
  // so only the line ends are CR LF.
  const std::string job = "\xe2\x94\x80 Caf\xc3\xa9 \xe2\x99\xaa\xe2\x8c\x82\r\n\r\nend\r\n";
  struct Case {
    PrinterCharset charset;
    LineEnds ends;
    std::string encoded;
  } cases[] = {
      {PrinterCharset::Utf8, LineEnds::CrLf, job},
      {PrinterCharset::Utf8, LineEnds::Lf, "\xe2\x94\x80 Caf\xc3\xa9 \xe2\x99\xaa\xe2\x8c\x82\n\nend\n"},
      // The note and the house are control codes on a line printer: stand-ins.
      {PrinterCharset::Cp437, LineEnds::CrLf, "\xc4 Caf\x82 ??\r\n\r\nend\r\n"},
      {PrinterCharset::Cp437, LineEnds::Lf, "\xc4 Caf\x82 ??\n\nend\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeJob(job, c.charset, c.ends), c.encoded);
}

TEST(EncodeJob, NoControlCodeButTheLineEndsReachACodePage437Printer) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const std::string job = Cp437ToUtf8(all) + "\r\n";
  const std::string encoded = EncodeJob(job, PrinterCharset::Cp437, LineEnds::CrLf);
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

}  // namespace
}  // namespace quorven
