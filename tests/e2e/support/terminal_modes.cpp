// The checks of the terminal's modes before and after a run.
#include "e2e/support/terminal_modes.h"

#include <termios.h>

#include <cstdlib>

namespace quorven::e2e {

// Judges from a session's mode string, screen, keypad and cursor who holds the terminal.
// FlowControl needs only the first field: strtoul stops at the colon, so "500:5:bf" gives 0x500,
// which contains IXON (0x400 on Linux), and the answer is true. An empty string gives 0 and so
// false.
bool FlowControl(const std::string& modes) {
  // The input flags come first, in hexadecimal.
  const unsigned long input_flags = std::strtoul(modes.c_str(), nullptr, 16);
  return (input_flags & (IXON | IXOFF)) != 0;
}

::testing::AssertionResult TakenOver(terminal::TerminalSession& session) {
  const std::string modes = session.TtyModes();
  if (session.AltScreen() && session.KeypadTransmit() && modes != session.InitialTtyModes() && !FlowControl(modes))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the terminal is not taken over (modes " << modes << ")\n"
                                       << session.ScreenDump();
}

::testing::AssertionResult GivenBack(terminal::TerminalSession& session, const std::string& modes) {
  const std::string& expected = modes.empty() ? session.InitialTtyModes() : modes;
  // Each difference adds its own clause, so one failure tells them all; an empty text means the
  // terminal is as expected.
  std::string wrong;
  if (session.TtyModes() != expected) wrong += "the modes are " + session.TtyModes() + ", not " + expected + "; ";
  if (session.AltScreen()) wrong += "the alternate screen is still shown; ";
  if (session.KeypadTransmit()) wrong += "the keypad still transmits; ";
  if (!session.CursorVisible()) wrong += "the cursor is hidden; ";
  if (wrong.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << "\n" << session.ScreenDump();
}

}  // namespace quorven::e2e
