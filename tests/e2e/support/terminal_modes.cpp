// The checks of the terminal's modes before and after a run.
#include "e2e/support/terminal_modes.h"

namespace quorven::e2e {

::testing::AssertionResult TakenOver(terminal::TerminalSession& session) {
  if (session.AltScreen() && session.KeypadTransmit() && session.TtyModes() != session.InitialTtyModes())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the terminal is not taken over\n" << session.ScreenDump();
}

::testing::AssertionResult GivenBack(terminal::TerminalSession& session, const std::string& modes) {
  const std::string& expected = modes.empty() ? session.InitialTtyModes() : modes;
  std::string wrong;
  if (session.TtyModes() != expected) wrong += "the modes are " + session.TtyModes() + ", not " + expected + "; ";
  if (session.AltScreen()) wrong += "the alternate screen is still shown; ";
  if (session.KeypadTransmit()) wrong += "the keypad still transmits; ";
  if (!session.CursorVisible()) wrong += "the cursor is hidden; ";
  if (wrong.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << "\n" << session.ScreenDump();
}

}  // namespace quorven::e2e
