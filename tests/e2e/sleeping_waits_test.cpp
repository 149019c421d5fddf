// The real program idle: in a key wait and in a message pause it sleeps until
// a key, a signal, a change of window size or the pause's end, and does not
// wake up of its own accord meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using std::chrono::milliseconds;
using terminal::SessionOptions;
using terminal::TerminalSession;

constexpr milliseconds kIdle{1000};

TEST(SleepingWaits, IdleTheProgramDoesNotWakeUp) {
  struct Case {
    const char* Name;
    std::function<::testing::AssertionResult(TerminalSession&)> Reach;
  };
  const Case cases[] = {
      {"the main menu's key wait", [](TerminalSession& t) { return ToMainMenu(t); }},
      {"a return refused, the longest pause",
       [](TerminalSession& t) {
         if (auto menu = ToMainMenu(t); !menu) return menu;
         t.Type("1\rr\r1\r1\r");  // nothing was bought: "NOT PURCHASED" for 3 seconds
         return t.WaitForTransientText(23, 32, "NOT PURCHASED");
       }},
  };
  TempFolder shop;
  WriteSmallShop(shop);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TerminalSession t(SessionOptions().In(shop.Path()));
    ASSERT_TRUE(c.Reach(t));
    const uint64_t before = t.Counters().VoluntarySwitches;
    // The time is what is measured: a wait that polled would wake 20 to 100
    // times in it.
    t.WaitFor([] { return false; }, kIdle);
    const uint64_t wakeups = t.Counters().VoluntarySwitches - before;
    EXPECT_LE(wakeups, 2u) << "in " << kIdle.count() << " ms";
    EXPECT_TRUE(t.Running());
  }
}

}  // namespace
}  // namespace quorven::e2e
