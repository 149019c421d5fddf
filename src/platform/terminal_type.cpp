// The terminal description looked up through terminfo. Kept apart from the
// host, as <term.h> defines a macro for every capability name.
#include "platform/terminal_type.h"

#include <curses.h>
#include <term.h>

namespace quorven {
namespace {

// A string capability of the current description; nothing when it is absent.
const char* StringCapability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

}  // namespace

std::vector<KeyString> TerminalKeyStrings() {
  std::vector<KeyString> keys;
  for (const KeyCapability& capability : KeyCapabilities())
    if (const char* value = StringCapability(capability.Name)) keys.push_back({value, capability.Key});
  return keys;
}

}  // namespace quorven
