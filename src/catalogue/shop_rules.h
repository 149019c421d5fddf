// The rules a shop's files must keep, shared by the loader and the checker: the
// colour fields, the limits, and the item lines the screens can split; and what
// the screens make of a shop that keeps them, for the checker's warnings.
#pragma once

#include <string>
#include <vector>

namespace quorven {

inline constexpr int kConfigHeaderLines = 3;  // the two colour lines and the unused line
inline constexpr int kHighestForeColor = 15;
inline constexpr int kHighestAccentColor = 31;  // 16-31 blink

// Returns the number in characters 8 and 9 of a colour field; for a shorter
// field, what its 8th character says, or 0.
int ColorFromField(const std::string& field);

// Row 1 of the category screen has room for this much of a title, in columns 8
// to 39, before "MONEY:".
inline constexpr int kTitleRoom = 32;

// The category screen shows an item's name in a field of 24 characters while its
// items fit two columns of 19, and of 11 in the three columns of more.
inline constexpr int kTwoColumnItems = 38;
inline constexpr int kShownNameLength = 24;
inline constexpr int kShownNameLengthInThreeColumns = 11;

// Returns a warning of what a colour field gives that its writer hardly meant:
// no number in characters 8 and 9, a number that runs past them, a colour that
// is black on the black screen; empty when the colour reads as written. what
// names the line ("text colour"); highest is the colour's upper bound.
std::string ColorFieldWarning(const std::string& field, const std::string& what, int highest);

// Returns how many characters of each name the category screen shows when it
// offers that many items.
int ShownNameLength(int offered_items);

// Returns a name as the category screen shows it: cut to the length, without
// the blanks at its end, which look like the field's own.
std::string ShownName(const std::string& name, int length);

// What an item line that splits gives that its writer hardly meant: a name the
// screen cuts, a price that costs 0 or less, and a price whose text says more
// than its number (text or a comma after it, an exponent), which alone is
// charged. Empty when nothing.
std::vector<std::string> ItemLineWarnings(const std::string& item, int shown_length);

// Returns why an item line that the category screen offers cannot be split
// into a name and a price ("item line has no ..."); empty when it can.
std::string ItemLineFault(const std::string& item);

}  // namespace quorven
