// The on-screen list's frame, its page wait and where titles and items go.
#include "report/purchases_report.h"

#include "console/line_input.h"

namespace quorven {

void DrawReportFrame(Run& run) {
  Console& screen = run.Console;
  screen.ClearScreen();
  screen.SetTextColor(run.Catalogue.ForeColor);
  WriteLineAt(screen, 1, 33, "ITEMS PURCHASED");
  WriteLineAt(screen, 2, 1, run.SeparatorLine);
  WriteLineAt(screen, 22, 1, run.SeparatorLine);
  WriteLineAt(screen, 23, 28, "Press Any Key to Continue...");
}

void WaitForNextPage(Run& run, ListPosition& position) {
  Console& screen = run.Console;
  WaitForKey(run.Host);
  for (int row = 3; row <= 21; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText(std::string(79, ' '));
  }
  screen.MoveCursor(3, 1);
  position = ListPosition{3, 1};
}

void PlaceTitle(Run& run, ListPosition& position, const std::string& title) {
  Console& screen = run.Console;
  if (position.NextRow > 18 && position.Column == 40) {
    WaitForNextPage(run, position);
  } else if (position.NextRow > 18) {
    position = ListPosition{3, 40};
  }
  screen.SetTextColor(run.Catalogue.ForeColor);
  screen.MoveCursor(position.NextRow + 1, position.Column);
  screen.WriteText(title);
  screen.WriteLineEnd();
  position.NextRow += 3;
  screen.SetTextColor(run.Catalogue.AccentColor);
}

void PlaceItem(Run& run, ListPosition& position, const std::string& line) {
  Console& screen = run.Console;
  screen.MoveCursor(position.NextRow, position.Column);
  screen.WriteText(line);
  screen.WriteLineEnd();
  position.NextRow += 1;
  if (position.NextRow > 20 && position.Column == 40) {
    WaitForNextPage(run, position);
  } else if (position.NextRow > 20) {
    position = ListPosition{4, 40};
  }
}

}  // namespace quorven
