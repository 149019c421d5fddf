// The terminal description looked up through terminfo. Kept apart from the
// host, as <term.h> defines a macro for every capability name.
#include "platform/terminal_type.h"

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

// A string capability of the current description; nothing when it is absent.
const char* StringCapability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

}  // namespace

std::string UnusableTypeMessage() { return "cannot use the terminal type " + TermName() + kHint; }

void CheckTerminalType() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) throw std::runtime_error(UnusableTypeMessage());
  // The console is drawn by placing the cursor, and every screen starts cleared.
  const bool usable = StringCapability("cup") != nullptr && StringCapability("clear") != nullptr;
  del_curterm(cur_term);
  if (!usable)
    throw std::runtime_error("the terminal type " + TermName() + " cannot place the cursor or clear the screen" +
                             kHint);
}

std::vector<KeyString> TerminalKeyStrings() {
  std::vector<KeyString> keys;
  for (const KeyCapability& capability : KeyCapabilities())
    if (const char* value = StringCapability(capability.Name)) keys.push_back({value, capability.Key});
  return keys;
}

}  // namespace quorven
