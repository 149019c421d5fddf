// What the painter reads of a terminal's description: whether its alternate
// set draws lines in a UTF-8 locale, as curses takes it.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "terminal/painter.h"

// Last: it defines a macro for every capability name.
#include <term.h>

namespace quorven {
namespace {

// The capabilities of a terminal type, its description loaded for the time of the call.
TerminalCapabilities CapabilitiesOf(const std::string& type, bool utf8) {
  const int null = open("/dev/null", O_WRONLY);
  int error = 0;
  TERMINAL* before = cur_term;
  const bool loaded = setupterm(type.c_str(), null, &error) == 0;
  close(null);
  EXPECT_TRUE(loaded) << type;
  TerminalCapabilities capabilities = ReadTerminalCapabilities(utf8);
  if (loaded) del_curterm(set_curterm(before));
  return capabilities;
}

TEST(TerminalCapabilities, LinesThroughTheAlternateSetInUtf8AsCursesTakesIt) {
  unsetenv("NCURSES_NO_UTF8_ACS");
  struct Case {
    const char* Type;
    bool Lines;
  };
  const Case cases[] = {
      {"xterm-256color", true}, {"xterm", true},   {"vt100", true},
      {"linux", false},         {"screen", false},  // by their names
      {"tmux-256color", false},                     // by its description's U8
  };
  for (const Case& c : cases) EXPECT_EQ(CapabilitiesOf(c.Type, true).LineDrawingInUtf8, c.Lines) << c.Type;

  setenv("NCURSES_NO_UTF8_ACS", "1", 1);
  EXPECT_FALSE(CapabilitiesOf("xterm-256color", true).LineDrawingInUtf8) << "said not in the environment";
  setenv("NCURSES_NO_UTF8_ACS", "0", 1);
  EXPECT_TRUE(CapabilitiesOf("xterm-256color", true).LineDrawingInUtf8);
  unsetenv("NCURSES_NO_UTF8_ACS");
}

}  // namespace
}  // namespace quorven
