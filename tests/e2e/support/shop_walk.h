// The walk every session of the real program starts with: the title, the
// finances prompt and the first main menu.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "support/terminal/terminal_session.h"

namespace quorven::e2e {

// Waits for the title, types a key to leave it and waits for the finances prompt.
::testing::AssertionResult ToFinances(terminal::TerminalSession& session);

// The same, then types the funds and Enter and waits for the main menu drawn
// whole, its selection prompt included.
::testing::AssertionResult ToMainMenu(terminal::TerminalSession& session, std::string_view funds = "500");

}  // namespace quorven::e2e
