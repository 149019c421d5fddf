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
void DrawTwoColumns(Run& run, const CategoryPage& page) {
  Console& console = run.Console;
  int row = kListFirstRow;
  int column = 5;
  for (int k = 1; k <= page.Count; ++k) {
    console.MoveCursor(row, column);
    WriteEntryNumber(run, k);
    console.SetTextColor(run.Catalogue.AccentColor);
    console.WriteText(FormatTextField(kShownNameLength - 2, page.Items[k].Name));
    console.SetTextColor(run.Catalogue.ForeColor);
    console.WriteText(page.Items[k].Price);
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
void DrawThreeColumns(Run& run, const CategoryPage& page) {
  Console& console = run.Console;
  for (int k = 1; k <= page.Count; ++k) {
    EntryPlace place = WideEntryPlace(k);
    console.MoveCursor(place.Row, place.Column);
    WriteEntryNumber(run, k);
    console.SetTextColor(run.Catalogue.AccentColor);
    console.WriteText(FormatTextField(kShownNameLengthInThreeColumns - 2, page.Items[k].Name) + " ");
    console.SetTextColor(run.Catalogue.ForeColor);
    console.WriteText(FormatTextField(6, page.Items[k].Price));
  }
}

// Draws the whole screen; returns the page it shows.
CategoryPage DrawCategoryScreen(Run& run, int category) {
  run.Console.ClearScreen();
  DrawCommandBar(run, CommandBar::CategoryScreen);
  DrawHeader(run, category);
  CategoryPage page = SplitCategoryItems(run.Catalogue, category);
  if (page.Count > kTwoColumnEntries)
    DrawThreeColumns(run, page);
  else
    DrawTwoColumns(run, page);
  return page;
}

}  // namespace

CategoryPage SplitCategoryItems(const Catalogue& shop, int category) {
  CategoryPage page;
  page.Category = category;
  while (page.Count < kMaxItems && !shop.Item(category, page.Count + 1).empty()) {
    ++page.Count;
    page.Items[page.Count] = SplitItemLine(shop.Item(category, page.Count));
  }
  return page;
}

CategoryChoice ShowCategoryScreen(Run& run, int category) {
  const CategoryPage page = DrawCategoryScreen(run, category);
  const ReturnDialog return_dialog = [&run, &page] { ReturnItem(run, page); };
  for (;;) {
    const Selection chosen = ReadSelection(run, page.Count, return_dialog);
    if (chosen.DisplayRequested) return CategoryChoice::Purchases;
    if (chosen.SelectionValue == 0) return CategoryChoice::MainMenu;
    // The list is not redrawn: the dialog updates the money line itself.
    BuyItem(run, page, chosen.SelectionValue);
  }
}

}  // namespace quorven
