// The main menu: the categories by number.
#include "screens/main_menu.h"

#include "console/number_form.h"
#include "screens/command_bar.h"
#include "screens/entry_list.h"
#include "screens/read_selection.h"

namespace quorven {
namespace {

void DrawHeader(Run& run) {
  Console& console = run.Console;
  console.SetTextColor(run.Catalogue.ForeColor);
  WriteLineAt(console, 1, 36, "MAIN MENU");
  WriteLineAt(console, 2, 1, run.SeparatorLine);
  WriteLineAt(console, 22, 1, run.SeparatorLine);
  WriteLineAt(console, 1, 2, "Quorven.exe");
  WriteLineAt(console, 1, 66, "Version:");
  console.SetTextColor(run.Catalogue.AccentColor);
  WriteLineAt(console, 1, 75, run.VersionText);
}

// Up to 38 categories: from row 3, column 10, every second row for fewer than
// 21 categories, then column 40; titles whole.
void DrawTwoColumns(Run& run, int shown) {
  Console& console = run.Console;
  const Catalogue& shop = run.Catalogue;
  int step = shop.CategoryCount < 21 ? 2 : 1;
  int row = kListFirstRow;
  int column = 10;
  for (int n = 1; n <= shown; ++n) {
    console.MoveCursor(row, column);
    WriteEntryNumber(run, n);
    console.SetTextColor(shop.AccentColor);
    console.WriteText(shop.CategoryNames[n]);
    console.WriteLineEnd();
    row += step;
    if (row > kListFirstRow + kListColumnRows - 1) {
      row = kListFirstRow;
      column = 40;
    }
  }
}

// More than 38 categories: three columns, titles cut to 20 characters.
void DrawThreeColumns(Run& run, int shown) {
  Console& console = run.Console;
  for (int n = 1; n <= shown; ++n) {
    EntryPlace place = WideEntryPlace(n);
    console.MoveCursor(place.Row, place.Column);
    WriteEntryNumber(run, n);
    console.SetTextColor(run.Catalogue.AccentColor);
    console.WriteText(FormatTextField(18, run.Catalogue.CategoryNames[n]));
  }
}

// The list ends at the first empty title; returns the number of entries shown.
int DrawCategoryList(Run& run) {
  int shown = 0;
  while (shown < kMaxCategories && !run.Catalogue.CategoryNames[shown + 1].empty()) ++shown;
  if (shown > kTwoColumnEntries)
    DrawThreeColumns(run, shown);
  else
    DrawTwoColumns(run, shown);
  return shown;
}

}  // namespace

MainMenuChoice ShowMainMenu(Run& run) {
  run.Console.ClearScreen();
  DrawCommandBar(run, CommandBar::MainMenu);
  DrawHeader(run);
  const int shown = DrawCategoryList(run);
  // No return dialog: "R" here only asks again.
  // "D" and an empty answer both come back as 0.
  // "F" only with a purse: without one it is refused as any other text.
  const Selection chosen = ReadSelection(run, shown, nullptr, run.Purse != nullptr);
  return MainMenuChoice{chosen.SelectionValue, chosen.FinancesRequested};
}

}  // namespace quorven
