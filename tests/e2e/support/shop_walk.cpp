// The walk from the title to the main menu, each step waited for.
#include "e2e/support/shop_walk.h"

#include <string>

namespace quorven::e2e {
namespace {

::testing::AssertionResult Step(const char* where, ::testing::AssertionResult result) {
  // Drives a new session through its first screens, typing each answer only once its prompt is
  // shown. Step passes a success through and names the screen in a failure; ToMainMenu starts with
  // ToFinances, so the first screen missed ends the walk.
  if (result) return result;
  return ::testing::AssertionFailure() << "on the way to the main menu, " << where << ": " << result.message();
}

}  // namespace

::testing::AssertionResult ToFinances(terminal::TerminalSession& session) {
  if (auto title = Step("the title", session.WaitForText(4, 38, "QUORVEN")); !title) return title;
  session.Type("x");
  return Step("the finances prompt", session.WaitForText(11, 25, "FINANCES:"));
}

::testing::AssertionResult ToMainMenu(terminal::TerminalSession& session, std::string_view funds) {
  if (auto finances = ToFinances(session); !finances) return finances;
  session.Type(std::string(funds) + "\r");
  // The heading could show before the prompt is drawn, so both are waited for.
  return Step("the main menu", session.WaitForTexts({{1, 36, "MAIN MENU"}, {23, 32, "INPUT SELECTION:"}}));
}

}  // namespace quorven::e2e
