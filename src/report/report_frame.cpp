// The on-screen list's frame, its page wait and where titles and items go.
#include "report/purchases_report.h"

#include "console/line_input.h"

namespace quorven {

// Rows 1, 2, 22 and 23 form a frame that page changes leave standing. PlaceTitle and PlaceItem
// advance one ListPosition down the left column, then down column 40, and WaitForNextPage blanks
// rows 3 to 21.
void DrawReportFrame(Run& run) {
  Console& console = run.Console;
  console.ClearScreen();
  console.SetTextColor(run.Catalogue.ForeColor);
  WriteLineAt(console, 1, 33, "ITEMS PURCHASED");
  WriteLineAt(console, 2, 1, run.SeparatorLine);
  WriteLineAt(console, 22, 1, run.SeparatorLine);
  WriteLineAt(console, 23, 28, "Press Any Key to Continue...");
}

void WaitForNextPage(Run& run, ListPosition& position) {
  Console& console = run.Console;
  WaitForKey(run.Host);
  for (int row = 3; row <= 21; ++row) {
    console.MoveCursor(row, 1);
    console.WriteText(std::string(79, ' '));
  }
  console.MoveCursor(3, 1);
  position = ListPosition{3, 1};
}

void PlaceTitle(Run& run, ListPosition& position, const std::string& title) {
  Console& console = run.Console;
  // A title needs room for itself and one item: from NextRow 18 it stands on row 19 and its first
  // item on row 21, the last row above the separator.
  if (position.NextRow > 18 && position.Column == 40) {
    WaitForNextPage(run, position);
  } else if (position.NextRow > 18) {
    position = ListPosition{3, 40};
  }
  console.SetTextColor(run.Catalogue.ForeColor);
  console.MoveCursor(position.NextRow + 1, position.Column);
  console.WriteText(title);
  console.WriteLineEnd();
  position.NextRow += 3;
  console.SetTextColor(run.Catalogue.AccentColor);
}

void PlaceItem(Run& run, ListPosition& position, const std::string& line) {
  Console& console = run.Console;
  console.MoveCursor(position.NextRow, position.Column);
  console.WriteText(line);
  console.WriteLineEnd();
  position.NextRow += 1;
  if (position.NextRow > 20 && position.Column == 40) {
    WaitForNextPage(run, position);
  } else if (position.NextRow > 20) {
    // An item on row 20 makes NextRow 21, so the list goes on at row 4 of the right column.
    position = ListPosition{4, 40};
  }
}

}  // namespace quorven
