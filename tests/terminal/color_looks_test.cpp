// The colour looks the framing takes cells' looks from: the same as LookOf.
#include <gtest/gtest.h>

#include "terminal/terminal_output.h"

namespace quorven {
namespace {

// Every character in every colour a cell can hold on every background, in
// each mode (past 31 a colour blinks in its low four bits' colour): the
// glyph hidden without colour (text in its own background, steady or
// blinking: 16 times on each background) included.
TEST(ColorLooks, GiveEveryCellTheLookOfLookOf) {
  for (ColorMode mode : {ColorMode::Colors16, ColorMode::Colors8, ColorMode::Monochrome}) {
    const ColorLooks looks(mode);
    int hidden = 0;
    for (int text = 0; text < 256; ++text)
      for (int background = 0; background < 8; ++background)
        for (int code = 0; code < 256; ++code) {
          const Cell cell{static_cast<unsigned char>(code), static_cast<unsigned char>(text),
                          static_cast<unsigned char>(background)};
          const CellLook expected = LookOf(cell, mode);
          ASSERT_EQ(looks.Of(cell), expected)
              << static_cast<int>(mode) << " " << text << " " << background << " " << code;
          hidden += code == 'A' && expected.Glyph == U' ';
        }
    EXPECT_EQ(hidden, mode == ColorMode::Monochrome ? 16 * 8 : 0) << static_cast<int>(mode);
  }
}

}  // namespace
}  // namespace quorven
