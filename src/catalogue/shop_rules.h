// The rules a shop's files must keep, shared by the loader and the checker: the
// colour fields, the limits, and the item lines the screens can split.
#pragma once

#include <string>

namespace quorven {

inline constexpr int kConfigHeaderLines = 3;  // the two colour lines and the unused line
inline constexpr int kHighestForeColor = 15;
inline constexpr int kHighestAccentColor = 31;  // 16-31 blink

// The number in characters 8 and 9 of a colour field; a shorter field gives what
// its 8th character says, or 0.
int ColorFromField(const std::string& field);

// Why an item line that the category screen offers cannot be split into a name
// and a price ("item line has no ..."); empty when it can.
std::string ItemLineFault(const std::string& item);

}  // namespace quorven
