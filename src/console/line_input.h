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

// The first field of a line, as the text entry takes it: leading blanks skipped,
// up to the first comma; or a double quote and the text up to the next one.
std::string FirstField(std::string_view line);

// Line input, then the number reading of the whole line (full precision).
long double ReadNumberEntry(Console& console, Host& host);

// Line input, then its first field.
std::string ReadTextEntry(Console& console, Host& host);

// Waits for one key of any kind and consumes it.
void WaitForKey(Host& host);

void Beep(Host& host);

}  // namespace quorven
