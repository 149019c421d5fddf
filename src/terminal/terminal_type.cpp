// The terminal description looked up through terminfo. Kept apart from the
// host, as <term.h> defines a macro for every capability name.
#include "terminal/terminal_type.h"
// Before <term.h>, whose capability macros would rename its parameters.
#include "terminal/terminal_codes.h"

#include <curses.h>
#include <term.h>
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
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) throw std::runtime_error(UnusableTypeMessage());
  // The console is drawn by placing the cursor, and every screen starts cleared.
  const bool usable = Capability("cup") != nullptr && Capability("clear") != nullptr;
  del_curterm(cur_term);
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
