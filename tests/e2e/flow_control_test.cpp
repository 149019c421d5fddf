// Ctrl-S and Ctrl-Q as the real program meets them: keys that type nothing,
// never a stop of its output, and the terminal's flow control as it was once
// the run is over.
#include <gtest/gtest.h>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "e2e/support/terminal_modes.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;

TEST(FlowControl, CtrlSStopsNoOutputAndTypesNothing) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(FlowControl(t.InitialTtyModes())) << "a new terminal has flow control: " << t.InitialTtyModes();
  ASSERT_TRUE(ToFinances(t));
  EXPECT_TRUE(TakenOver(t));
  // With flow control on, Ctrl-S would stop the output and hold the program
  // in the write of the next echo.
  t.Type("1\x13");
  t.Type("2");
  ASSERT_TRUE(t.WaitForText(11, 35, "12 "));
  t.Type(
      "\x11"
      "3");
  ASSERT_TRUE(t.WaitForText(11, 35, "123 "));
  EXPECT_EQ(t.CursorColumn(), 38);
  t.Type("\r");
  ASSERT_TRUE(t.WaitForText(1, 36, "MAIN MENU"));
  t.Type("1\r");
  ASSERT_TRUE(t.WaitForText(1, 40, "MONEY: 123.000"));
  t.Type("\rQ\r");
  ASSERT_TRUE(t.WaitForExit());
  EXPECT_EQ(t.ExitStatus(), 0);
  EXPECT_TRUE(GivenBack(t));
  EXPECT_EQ(t.Bells(), 0);
}

}  // namespace
}  // namespace quorven::e2e
