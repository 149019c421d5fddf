// Whether the program has the terminal, and whether it has given it back as it
// found it: the pseudo-terminal's modes, the screen, the keypad, the cursor.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/terminal/terminal_session.h"

namespace quorven::e2e {

// Whether the modes (as stty -g writes them) have flow control: the terminal
// stopping its output for Ctrl-S (IXON), or sending Ctrl-S itself (IXOFF).
bool FlowControl(const std::string& modes);

// Taken over: the alternate screen, the keypad in transmit mode, and modes of
// its own (no echo, no line editing, no flow control).
::testing::AssertionResult TakenOver(terminal::TerminalSession& session);

// Given back: the modes as given (the pseudo-terminal's first ones when empty),
// the normal screen, the keys in their normal mode and the cursor shown.
::testing::AssertionResult GivenBack(terminal::TerminalSession& session, const std::string& modes = "");

}  // namespace quorven::e2e
