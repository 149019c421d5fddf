// The numbered lists of the main menu and the category screen: the entry
// number with its hyphen, and the three-column layout for lists longer than
// the two columns of 19 rows hold.
#pragma once

#include "run/run_state.h"

namespace quorven {

inline constexpr int kListFirstRow = 3;
inline constexpr int kListColumnRows = 19;
inline constexpr int kTwoColumnEntries = 2 * kListColumnRows;

// Lists of more than 38 entries stand in three columns of 26 characters, from
// columns 1, 27 and 53, each 19 rows deep, and never reach columns 79 and 80.
inline constexpr int kWideColumnWidth = 26;

// Where entry k of a three-column list writes its number: the numbers are
// right-aligned so that the hyphens stand at the column start + 4.
struct EntryPlace {
  int Row;
  int Column;
};
EntryPlace WideEntryPlace(int k);

// In ForeColor at the cursor: k in the printed number form, then "- ".
void WriteEntryNumber(Run& run, int k);

}  // namespace quorven
