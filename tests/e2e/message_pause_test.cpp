// The message pauses of the real program, long enough to read: "INVALID" for
// 0.3 s, "INSUFFICENT FUNDS!" for 1.5 s and the return dialog's messages for 3 s.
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

// From the Enter that brings the message to the next key wait, when it is gone.
struct Refusal {
  const char* Keys;
  int Row;
  int Column;
  const char* Message;
  milliseconds AtLeast;
  milliseconds Below;  // the next longer pause
};

TEST(MessagePause, EachMessageStaysForItsPause) {
  const Refusal refusals[] = {
      {"-1\r", 23, 35, "INVALID", milliseconds(300), milliseconds(1500)},
      {"34\r", 23, 32, "INSUFFICENT FUNDS!", milliseconds(1500), milliseconds(3000)},  // 34 long swords at 15
      {"1\r", 23, 32, "NOT PURCHASED", milliseconds(3000), milliseconds(6000)},        // one dagger back
  };
  const char* before[] = {"", "500\r1\r2\r", "0\rR\r1\r"};
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToFinances(t));
  for (size_t k = 0; k < std::size(refusals); ++k) {
    const Refusal& r = refusals[k];
    SCOPED_TRACE(r.Message);
    t.Type(before[k]);
    ASSERT_TRUE(t.WaitForKeyWait());
    const auto typed = Clock::now();
    t.Type(r.Keys);
    ASSERT_TRUE(t.WaitForTransientText(r.Row, r.Column, r.Message));
    ASSERT_TRUE(t.WaitForKeyWait());
    const auto shown = Clock::now() - typed;
    EXPECT_FALSE(t.HasText(r.Row, r.Column, r.Message));
    EXPECT_GE(shown, r.AtLeast);
    EXPECT_LT(shown, r.Below);
  }
}

}  // namespace
}  // namespace quorven::e2e
