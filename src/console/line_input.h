// The keyboard side of the console: the line input with its echo, the numeric
// and text entries built on it, the key wait and the bell.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/host.h"

namespace quorven {

inline constexpr size_t kLineInputLimit = 255;

// Reads one line at the cursor, echoing printable keys in the current colours;
// Backspace and Left rub out the last character, Esc all of them, Enter ends the
// line and writes a line end.
std::string ReadLine(Console& console, Host& host);

// Returns the first field of a line, as the text entry takes it: after leading
// blanks, the text up to the first comma; or a double quote and the text up to
// the next one.
std::string FirstField(std::string_view line);

// Reads a line and returns the number reading of all of it, at full precision.
long double ReadNumberEntry(Console& console, Host& host);

// Reads a line and returns its first field.
std::string ReadTextEntry(Console& console, Host& host);

// Waits for one key of any kind and consumes it.
void WaitForKey(Host& host);

void Beep(Host& host);

}  // namespace quorven
