// Codes filled by writing their numbers in: learnt only where that gives the
// bytes tiparm gives.
#include "terminal/decimal_code.h"

#include <gtest/gtest.h>
#include <term.h>

#include <string>

namespace quorven {
namespace {

// The reference answer comes from tiparm, given only as many numbers as the code takes. Its result
// is copied into a string at once, since the next call may overwrite the buffer it points to; a
// null becomes an empty string.
std::string Filled(const std::string& code, int parameters, int first, int second) {
  const char* filled = parameters == 1 ? tiparm(code.c_str(), first) : tiparm(code.c_str(), first, second);
  return filled == nullptr ? std::string() : std::string(filled);
}

TEST(DecimalCode, LearntWhereTheFormIsTextAroundNumbersAndNowhereElse) {
  struct Case {
    const char* Name;
    std::string Code;
    int Parameters;
    bool Learnt;
  };
  // In the first row %i adds one to both numbers, so 0 and 11 fill it as ESC [1;12H.
  const Case cases[] = {
      {"cup, both from 1", "\x1b[%i%p1%d;%p2%dH", 2, true},
      {"cup, the column first", "\x1b[%i%p2%d;%p1%dH", 2, true},
      {"hpa", "\x1b[%i%p1%dG", 1, true},
      {"cuf, as it is", "\x1b[%p1%dC", 1, true},
      {"rep: a character", "%p1%c\x1b[%p2%{1}%-%db", 2, false},
      {"a fixed width", "\x1b[%i%p1%02d;%p2%02dH", 2, false},
      {"a number used twice", "\x1b[%p1%d;%p1%dX", 1, false},
      {"more than adding", "\x1b[%p1%{2}%*%dC", 1, false},
      {"written as characters", "\x1b=%p1%' '%+%c%p2%' '%+%c", 2, false},
      {"a colour by a condition", "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 1, false},
  };
  for (const Case& c : cases) {
    // Learn is handed this function and the count, not the code's text, so it can judge the form
    // only by the bytes that come back.
    const auto fill = [&](int first, int second) { return Filled(c.Code, c.Parameters, first, second); };
    const std::optional<DecimalCode> code = DecimalCode::Learn(fill, c.Parameters);
    ASSERT_EQ(code.has_value(), c.Learnt) << c.Name;
    if (!code) continue;
    // The steps reach 294 and 297, so numbers of one, two and three digits are compared. With one
    // parameter the second number must change nothing.
    for (int first = 0; first < 300; first += 7)
      for (int second = 0; second < 300; second += 11) {
        std::string mine = "kept ";
        code->Fill(mine, first, second);
        ASSERT_EQ(mine, "kept " + fill(first, second)) << c.Name << " at " << first << ", " << second;
      }
  }
}

}  // namespace
}  // namespace quorven
