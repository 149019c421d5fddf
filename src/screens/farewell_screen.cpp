// The farewell screen; the run ends with the cursor at row 15 in light grey.
#include "screens/farewell_screen.h"

namespace quorven {

// Draws the farewell from top to bottom, with the fixed wording in ForeColor and the names and
// contact lines in AccentColor. It waits for no key and returns normally; ReadSelection throws
// RunEnded straight after it.
void ShowFarewellScreen(Run& run) {
  Console& console = run.Console;
  const Catalogue& shop = run.Catalogue;
  console.ClearScreen();
  console.SetTextColor(shop.ForeColor);
  WriteAt(console, 3, 1, "Thank You for Using ");
  console.SetTextColor(shop.AccentColor);
  console.WriteText("QUORVEN!");
  console.WriteLineEnd();
  console.SetTextColor(shop.ForeColor);
  WriteLineAt(console, 5, 1, "Please send any Comments, Suggestions, or Problems to:");
  console.SetTextColor(shop.AccentColor);
  WriteLineAt(console, 7, 1, run.AuthorCredit);
  // No cursor move here: these lines follow on from the line end written after the credit on row
  // 7.
  for (const char* line : kAddressLines) {
    console.WriteText(line);
    console.WriteLineEnd();
  }
  console.SetTextColor(shop.ForeColor);
  WriteLineAt(console, 11, 1, "Or leave a message on:");
  console.SetTextColor(shop.AccentColor);
  WriteLineAt(console, 13, 1, kMessageBoardLine);
  console.SetTextColor(7);
  console.MoveCursor(15, 1);
}

}  // namespace quorven
