// The terminal host's pause as a person meets it: a resize during a message
// pause is drawn at once, and keys typed meanwhile are kept for the prompt that
// follows.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/shop_fixture.h"
#include "e2e/support/shop_walk.h"
#include "support/terminal/terminal_session.h"

namespace quorven::e2e {
namespace {

using terminal::SessionOptions;
using terminal::TerminalSession;

std::string AllText(const TerminalSession& session) {
  std::string text;
  for (int row = 1; row <= session.Rows(); ++row) text += session.RowText(row) + " ";
  return text;
}

bool Shows(const TerminalSession& session, const std::string& text) {
  return AllText(session).find(text) != std::string::npos;
}

TEST(TerminalHostPause, ResizeIsDrawnAndKeysTypedMeanwhileCount) {
  TempFolder shop;
  WriteSmallShop(shop);
  TerminalSession t(SessionOptions().In(shop.Path()));
  ASSERT_TRUE(ToMainMenu(t, "500"));
  t.Type("1\r");
  ASSERT_TRUE(t.WaitForText(1, 47, "500"));
  t.Type("2\r");
  ASSERT_TRUE(t.WaitForText(23, 32, "  NUMBER WANTED:"));
  t.Type("34\r");  // 34 long swords at 15 come to 510: refused with a pause
  ASSERT_TRUE(t.WaitForTransientText(23, 32, "INSUFFICENT FUNDS!"));

  // Within the pause: smaller, back again, and the answer to the number asked
  // again typed ahead.
  t.Resize(20, 60);
  ASSERT_TRUE(t.WaitFor([&] { return Shows(t, "QUORVEN needs a window of 80 x 25;"); }));
  t.Resize(25, 80);
  t.Type("3\r");

  ASSERT_TRUE(t.WaitForText(1, 47, "455"));
  EXPECT_FALSE(Shows(t, "INSUFFICENT FUNDS!")) << t.RowText(23);
  EXPECT_FALSE(Shows(t, "QUORVEN needs a window")) << AllText(t);
  EXPECT_TRUE(t.WaitForText(23, 32, "INPUT SELECTION:"));
  EXPECT_TRUE(t.Running());
}

}  // namespace
}  // namespace quorven::e2e
