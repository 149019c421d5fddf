// Key codes as the keyboard hands them over: printable characters as themselves,
// control keys by their codes, cursor and function keys as soft codes from 1000.
#pragma once

namespace quorven {

enum Key : int {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeyRubout = 127,  // what most terminals send for Backspace
  kKeyLeft = 1000,
  kKeyRight,
  kKeyUp,
  kKeyDown,
  kKeyHome,
  kKeyEnd,
  kKeyPageUp,
  kKeyPageDown,
  kKeyInsert,
  kKeyDelete,
  kKeyFunction,  // any function key
  kKeyOther,     // any other key that has no code of its own here
};

inline bool IsPrintableKey(int key) { return key >= 32 && key <= 126; }

}  // namespace quorven
