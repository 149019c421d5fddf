// The terminal description looked up through terminfo. Kept apart from the
// host, as <term.h> defines a macro for every capability name.
#include "terminal/terminal_type.h"
// Before <term.h>, whose capability macros would rename its parameters.
#include "terminal/terminal_codes.h"

#include <term.h>
#include <termcap.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace quorven {
namespace {

constexpr const char* kHint = "; try TERM=xterm-256color";

std::string TermName() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' ? term : "(TERM is not set)";
}

}  // namespace

std::string UnusableTypeMessage() { return "cannot use the terminal type " + TermName() + kHint; }

void CheckTerminalType() {
  // The one load of the description: it stays for the output, the keys and
  // the last screen.
  if (cur_term != nullptr) del_curterm(cur_term);
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) throw std::runtime_error(UnusableTypeMessage());
  // No padding, as curses sent none: it was time for the slow terminals of
  // old to act on a code, and every code would carry it.
  ospeed = 0;
  // The console is drawn by placing the cursor, and every screen starts cleared.
  const bool usable = Capability("cup") != nullptr && Capability("clear") != nullptr;
  if (!usable)
    throw std::runtime_error("the terminal type " + TermName() + " cannot place the cursor or clear the screen" +
                             kHint);
}

std::vector<KeyString> TerminalKeyStrings() {
  std::vector<KeyString> keys;
  for (const KeyCapability& capability : KeyCapabilities())
    if (const char* value = Capability(capability.Name)) keys.push_back({value, capability.Key});
  return keys;
}

}  // namespace quorven
