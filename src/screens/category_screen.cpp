// The category item screen: one category's items with their prices, and its answers.
#include "screens/category_screen.h"

#include "catalogue/item_line.h"
#include "catalogue/shop_rules.h"
#include "console/number_form.h"
#include "screens/buy_item.h"
#include "screens/command_bar.h"
#include "screens/entry_list.h"
#include "screens/money_line.h"
#include "screens/read_selection.h"
#include "screens/return_item.h"

namespace quorven {
namespace {

void DrawHeader(Run& run, int category) {
  Console& console = run.Console;
  console.SetTextColor(run.Catalogue.ForeColor);
  WriteLineAt(console, 2, 1, run.SeparatorLine);
  WriteLineAt(console, 1, 2, "MENU:");
  WriteLineAt(console, 1, 40, "MONEY:");
  WriteLineAt(console, 22, 1, run.SeparatorLine);
  console.SetTextColor(run.Catalogue.AccentColor);
  WriteLineAt(console, 1, 8, run.Catalogue.CategoryNames[category]);
  ShowMoneyLine(run);
}

// Up to 38 items: 1-9 from column 5, 10-19 from column 4, 20-38 from column 40,
// so that hyphens, name fields of 24 and prices stand under each other.
void DrawTwoColumns(Run& run, int shown) {
  Console& console = run.Console;
  int row = kListFirstRow;
  int column = 5;
  for (int k = 1; k <= shown; ++k) {
    console.MoveCursor(row, column);
    WriteEntryNumber(run, k);
    console.SetTextColor(run.Catalogue.AccentColor);
    console.WriteText(FormatTextField(kShownNameLength - 2, run.ScreenItemNames[k]));
    console.SetTextColor(run.Catalogue.ForeColor);
    console.WriteText(run.ScreenItemPrices[k]);
    console.WriteLineEnd();
    ++row;
    if (k + 1 == 10) --column;
    if (row > kListFirstRow + kListColumnRows - 1) {
      row = kListFirstRow;
      column = 40;
    }
  }
}

// More than 38 items: three columns; a name field of 12 (11 characters of the
// name and a blank) and the first 8 characters of the price.
void DrawThreeColumns(Run& run, int shown) {
  Console& console = run.Console;
  for (int k = 1; k <= shown; ++k) {
    EntryPlace place = WideEntryPlace(k);
    console.MoveCursor(place.Row, place.Column);
    WriteEntryNumber(run, k);
    console.SetTextColor(run.Catalogue.AccentColor);
    console.WriteText(FormatTextField(kShownNameLengthInThreeColumns - 2, run.ScreenItemNames[k]) + " ");
    console.SetTextColor(run.Catalogue.ForeColor);
    console.WriteText(FormatTextField(6, run.ScreenItemPrices[k]));
  }
}

// Draws the whole screen and fills the item tables; returns the number of items shown.
int DrawCategoryScreen(Run& run) {
  int category = static_cast<int>(run.CurrentCategory);
  run.Console.ClearScreen();
  DrawCommandBar(run, CommandBar::CategoryScreen);
  DrawHeader(run, category);
  const int shown = SplitCategoryItems(run, category);
  if (shown > kTwoColumnEntries)
    DrawThreeColumns(run, shown);
  else
    DrawTwoColumns(run, shown);
  return shown;
}

}  // namespace

int SplitCategoryItems(Run& run, int category) {
  int shown = 0;
  while (shown < kMaxItems && !run.Catalogue.Item(category, shown + 1).empty()) {
    ++shown;
    ItemParts parts = SplitItemLine(run.Catalogue.Item(category, shown));
    run.ScreenItemNames[shown] = std::move(parts.Name);
    run.ScreenItemPrices[shown] = std::move(parts.Price);
    run.ScreenItemNotes[shown] = std::move(parts.Note);
  }
  return shown;
}

CategoryChoice ShowCategoryScreen(Run& run) {
  const int shown = DrawCategoryScreen(run);
  for (;;) {
    const Selection chosen = ReadSelection(run, shown, ReturnItem);
    if (chosen.DisplayRequested) return CategoryChoice::Purchases;
    if (chosen.SelectionValue == 0) return CategoryChoice::MainMenu;
    // The list is not redrawn: the dialog updates the money line itself.
    BuyItem(run, chosen.SelectionValue);
  }
}

}  // namespace quorven
