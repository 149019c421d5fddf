// The farewell screen; the run ends with the cursor at row 15 in light grey.
#include "screens/farewell_screen.h"

namespace quorven {

void ShowFarewellScreen(Run& run) {
  Console& screen = run.Console;
  const Catalogue& shop = run.Catalogue;
  screen.ClearScreen();
  screen.SetTextColor(shop.ForeColor);
  screen.MoveCursor(3, 1);
  screen.WriteText("Thank You for Using ");
  screen.SetTextColor(shop.AccentColor);
  screen.WriteText("QUORVEN!");
  screen.WriteLineEnd();
  screen.SetTextColor(shop.ForeColor);
  screen.MoveCursor(5, 1);
  screen.WriteText("Please send any Comments, Suggestions, or Problems to:");
  screen.WriteLineEnd();
  screen.SetTextColor(shop.AccentColor);
  screen.MoveCursor(7, 1);
  screen.WriteText(run.AuthorCredit);
  screen.WriteLineEnd();
  for (const char* line : kAddressLines) {
    screen.WriteText(line);
    screen.WriteLineEnd();
  }
  screen.SetTextColor(shop.ForeColor);
  screen.MoveCursor(11, 1);
  screen.WriteText("Or leave a message on:");
  screen.WriteLineEnd();
  screen.SetTextColor(shop.AccentColor);
  screen.MoveCursor(13, 1);
  screen.WriteText(kMessageBoardLine);
  screen.WriteLineEnd();
  screen.SetTextColor(7);
  screen.MoveCursor(15, 1);
}

}  // namespace quorven
