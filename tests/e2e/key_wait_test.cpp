// The terminal harness's key wait on the real program: it ends only once the
// key typed is on the screen and never inside a timed pause, and a wait that
// fails says why and shows the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using std::chrono::milliseconds;
using terminal::SessionOptions;
using terminal::TerminalSession;
using Clock = std::chrono::steady_clock;

// The finances entry field on row 11: 12 columns from column 35.
std::string Field(const std::string& typed) { return typed + std::string(12 - typed.size(), ' '); }

TEST(KeyWait, EachKeyIsOnTheScreenWhenTheWaitEnds) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToFinances(t));
  // Checked at once, no text waited for: a wait that ended before the program
  // had read the key, or before its echo had come, shows the field unchanged.
  std::string typed;
  for (char digit : std::string("1234567890")) {
    t.Type(std::string(1, digit));
    typed += digit;
    ASSERT_TRUE(t.WaitForKeyWait());
    ASSERT_TRUE(t.HasText(11, 35, Field(typed)));
  }
  while (!typed.empty()) {
    t.PressBackspace();
    typed.pop_back();
    ASSERT_TRUE(t.WaitForKeyWait());
    ASSERT_TRUE(t.HasText(11, 35, Field(typed)));
  }
}

// The refusal's pause is no key wait and keeps a key typed meanwhile queued:
// the wait ends only once the pause is over and that key taken.
TEST(KeyWait, EndsOnlyAfterAPauseAndTheKeysTypedDuringIt) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToFinances(t));
  t.Type("-1\r");
  ASSERT_TRUE(t.WaitForTransientText(23, 35, "INVALID"));
  const auto shown = Clock::now();
  ASSERT_TRUE(t.WaitForText(23, 35, "       "));
  // Taken for a key wait, the pause of 0.3 s would have ended the wait within
  // a few milliseconds of the message.
  EXPECT_GE(Clock::now() - shown, milliseconds(100));

  t.Type("-1\r");
  ASSERT_TRUE(t.WaitForTransientText(23, 35, "INVALID"));
  t.Type("7");
  ASSERT_TRUE(t.WaitForText(11, 35, Field("7")));
  EXPECT_TRUE(t.HasText(23, 35, "       "));
}

TEST(KeyWait, AFailedWaitSaysWhyAndShowsTheScreen) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ::testing::AssertionResult wrong = t.WaitForText(4, 38, "QUORVEX");
  ASSERT_FALSE(wrong);
  const std::string message = wrong.message();
  EXPECT_NE(message.find("row 4, column 38: expected \"QUORVEX\", found \"QUORVEN\""), std::string::npos) << message;
  EXPECT_NE(message.find(" 4|" + t.RowText(4) + "|\n"), std::string::npos) << message;
  EXPECT_NE(message.find("\ncursor at row 23, column 1; alternate screen"), std::string::npos) << message;

  // Keys that end the run: no key wait comes, and the wait says so at once.
  t.Type("x5\rq\r");
  const auto typed = Clock::now();
  ::testing::AssertionResult ended = t.WaitForKeyWait();
  ASSERT_FALSE(ended);
  EXPECT_LT(Clock::now() - typed, milliseconds(5000));
  const std::string end_message = ended.message();
  EXPECT_NE(end_message.find("the program ended with status 0"), std::string::npos) << end_message;
  EXPECT_NE(end_message.find(" 3|Thank You for Using QUORVEN!"), std::string::npos) << end_message;
}

}  // namespace
}  // namespace quorven::e2e
