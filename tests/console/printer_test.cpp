// Printer output: the 80-column rule and the glyphs of the job.
#include "console/printer.h"

#include <gtest/gtest.h>

namespace quorven {
namespace {

TEST(Printer, TextThatDoesNotFitStartsANewLine) {
  Printer printer;
  printer.Write(std::string(70, 'a'));
  printer.Write("0123456789X");
  printer.LineEnd();
  EXPECT_EQ(printer.Job(), std::string(70, 'a') + "\r\n0123456789X\r\n");
}

TEST(Printer, CrLfFollowsThe80thCharacterAtOnce) {
  Printer printer;
  printer.Write(std::string(80, 'b'));
  printer.Write("c");
  EXPECT_EQ(printer.Job(), std::string(80, 'b') + "\r\nc");
  printer.Discard();
  printer.Write(std::string(81, 'd'));  // too long even for an empty line
  EXPECT_EQ(printer.Job(), "\r\n" + std::string(80, 'd') + "\r\nd");
}

TEST(Printer, ControlBytesFromDataGoOutAsGlyphs) {
  Printer printer;
  printer.Write("\x1b[2J\r\n\x7f\xc4");
  EXPECT_EQ(printer.Job(), "\u2190[2J\u266A\u25D9\u2302\u2500");
}

}  // namespace
}  // namespace quorven
