// Placing the numbered entries of the menus.
#include "screens/entry_list.h"

#include "console/number_form.h"

namespace quorven {

// Fills each column downwards before the next, with k counted from 1: entry 5 gets row 7, column
// 2, and entry 20 gets row 3, column 27.
EntryPlace WideEntryPlace(int k) {
  int column = 1 + kWideColumnWidth * ((k - 1) / kListColumnRows);
  int row = kListFirstRow + (k - 1) % kListColumnRows;
  return {row, k < 10 ? column + 1 : column};
}

void WriteEntryNumber(Run& run, int k) {
  run.Console.SetTextColor(run.Catalogue.ForeColor);
  run.Console.WriteText(PrintedNumber(static_cast<float>(k)));
  run.Console.WriteText("- ");
}

}  // namespace quorven
