// The farewell screen; the run ends with the cursor at row 15 in light grey.
#include "screens/farewell_screen.h"

namespace quorven {

void ShowFarewellScreen(Run& run) {
  Console& screen = run.Console;
  const Catalogue& shop = run.Catalogue;
  screen.ClearScreen();
  screen.SetTextColor(shop.ForeColor);
  WriteAt(screen, 3, 1, "Thank You for Using ");
  screen.SetTextColor(shop.AccentColor);
  screen.WriteText("QUORVEN!");
  screen.WriteLineEnd();
  screen.SetTextColor(shop.ForeColor);
  WriteLineAt(screen, 5, 1, "Please send any Comments, Suggestions, or Problems to:");
  screen.SetTextColor(shop.AccentColor);
  WriteLineAt(screen, 7, 1, run.AuthorCredit);
  for (const char* line : kAddressLines) {
    screen.WriteText(line);
    screen.WriteLineEnd();
  }
  screen.SetTextColor(shop.ForeColor);
  WriteLineAt(screen, 11, 1, "Or leave a message on:");
  screen.SetTextColor(shop.AccentColor);
  WriteLineAt(screen, 13, 1, kMessageBoardLine);
  screen.SetTextColor(7);
  screen.MoveCursor(15, 1);
}

}  // namespace quorven
