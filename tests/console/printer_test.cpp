// Printer output: the 80-column rule, and the lines kept byte for byte.
#include "console/printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorven {
namespace {

using Lines = std::vector<std::string>;

TEST(Printer, TextThatDoesNotFitStartsANewLine) {
  Printer printer;
  printer.Write(std::string(70, 'a'));
  printer.Write("0123456789X");
  printer.LineEnd();
  EXPECT_EQ(printer.Lines(), (Lines{std::string(70, 'a'), "0123456789X"}));
}

TEST(Printer, ALineEndsAtOnceAfterIts80thCharacter) {
  Printer full;
  full.Write(std::string(80, 'b'));
  EXPECT_EQ(full.Lines(), (Lines{std::string(80, 'b')}));
  full.Write("c");
  full.LineEnd();
  EXPECT_EQ(full.Lines(), (Lines{std::string(80, 'b'), "c"}));

  Printer longer;
  longer.Write(std::string(81, 'd'));  // too long even for an empty line
  longer.LineEnd();
  EXPECT_EQ(longer.Lines(), (Lines{"", std::string(80, 'd'), "d"}));
}

TEST(Printer, AnOpenLineIsNoLineYet) {
  Printer printer;
  printer.Write("ITEMS");
  EXPECT_TRUE(printer.Lines().empty());
  printer.LineEnd();
  printer.LineEnd();
  EXPECT_EQ(printer.Lines(), (Lines{"ITEMS", ""}));
}

TEST(Printer, DataBytesAreKeptAsTheCatalogueHoldsThem) {
  // Control bytes and code page 437 letters alike: the host encodes them.
  Printer printer;
  printer.Write("\x1b[2J\r\n\x7f\xc4");
  printer.LineEnd();
  EXPECT_EQ(printer.Lines(), (Lines{"\x1b[2J\r\n\x7f\xc4"}));
}

}  // namespace
}  // namespace quorven
