// Select-graphic-rendition codes joined where one follows another.
#include "terminal/look_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace quorven {
namespace {

// Joining needs a plain code at the very end of the text and another making up the whole addition;
// a private marker, a charset switch in front or a padding byte after the final m prevents it.
TEST(LookCodes, OneFollowingAnotherIsJoinedAndAnythingElseAppendedAsItIs) {
  struct Case {
    const char* Name;
    // After is the whole resulting string, Before included, not just what was added.
    std::string Before, Code, After;
  };
  // Fourteen parameters, so two more reach the limit of 16 and are joined, while three would make
  // 17 and are appended as a separate code.
  const std::string many = "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14m";
  const Case cases[] = {
      {"colour then background", "\x1b[93m", "\x1b[40m", "\x1b[93;40m"},
      {"after sgr0 the empty list is said as 0", "\x1b(B\x1b[m", "\x1b[37m", "\x1b(B\x1b[0;37m"},
      {"an empty list joined is 0 too", "\x1b[1m", "\x1b[m", "\x1b[1;0m"},
      {"colours of 256", "\x1b[38;5;208m", "\x1b[48;5;4m", "\x1b[38;5;208;48;5;4m"},
      {"nothing before", "", "\x1b[93m", "\x1b[93m"},
      {"text before that ends in m", "Item", "\x1b[93m", "Item\x1b[93m"},
      {"digits before that are text", "[12m", "\x1b[93m", "[12m\x1b[93m"},
      {"another code before", "\x1b[?25h", "\x1b[93m", "\x1b[?25h\x1b[93m"},
      {"a code with a private marker", "\x1b[93m", "\x1b[?5m", "\x1b[93m\x1b[?5m"},
      {"sgr0 that starts another way", "\x1b[93m", "\x1b(B\x1b[m", "\x1b[93m\x1b(B\x1b[m"},
      {"padding after it", "\x1b[m\x0f", "\x1b[1m", "\x1b[m\x0f\x1b[1m"},
      {"up to 16 parameters", many, "\x1b[1;2m", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;1;2m"},
      {"no more than 16", many, "\x1b[1;2;3m", many + "\x1b[1;2;3m"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, since the call changes its first argument in place.
    std::string out = c.Before;
    AppendLookCode(out, c.Code);
    EXPECT_EQ(out, c.After) << c.Name;
  }
}

}  // namespace
}  // namespace quorven
