// The purchases report, on the screen in pages or on the printer.
#pragma once

#include <string>
#include <vector>

#include "console/printer.h"
#include "money/coin_rules.h"
#include "run/run_state.h"

namespace quorven {

// Asks for the device, screen or printer, then lists the purchases there; the
// printed report ends with the money left.
void ShowPurchases(Run& run);

// One category's part of the report: its title and its records' item lines.
struct ReportSection {
  std::string Title;
  std::vector<std::string> ItemLines;
  // The record behind each item line, in the list the sections were made of.
  std::vector<const PurchaseRecord*> Records;
};

// Returns the categories with purchases, in catalogue order, each with the
// item lines of its records in slot order; both devices list these. A record
// whose category number names no category is left out. Records that carry a
// saved title (from a purse, see PurchaseRecord::SavedTitle) follow, grouped
// by that title in the order of its first record.
std::vector<ReportSection> ReportSections(const Catalogue& shop, const PurchaseList& purchases);

// Returns the item line of a record: the quantity in printed number form, a
// blank, the name.
std::string ReportItemLine(const PurchaseRecord& record);

// Lists the purchases on the screen, a key between pages; returns after a last key.
void ListPurchases(Run& run);

// Draws the on-screen list's frame on a cleared screen: the heading, the two
// rules and the key reminder on row 23.
void DrawReportFrame(Run& run);

// Where the on-screen list writes next: the row of the next item line, and
// column 1 or 40.
struct ListPosition {
  int NextRow = 3;
  int Column = 1;
};

// Waits for a key, blanks rows 3 to 21 and starts the next page at row 3, column 1.
void WaitForNextPage(Run& run, ListPosition& position);
// Writes a category title with an empty row above and below it, never below
// row 19: lower down it opens the second column or waits for the next page.
void PlaceTitle(Run& run, ListPosition& position, const std::string& title);
// Writes one item line, never below row 21 (which only the first item after a
// title on row 19 reaches), then opens the second column or waits for the
// next page when the column is full.
void PlaceItem(Run& run, ListPosition& position, const std::string& line);

// Prints the money left as gold, silver and copper pieces, a line each.
void PrintCoinBreakdown(float funds, CoinEdition edition, Printer& printer);

// Prints the money left: the coin lines when the money came through the
// converter, else the MONEY: line.
void PrintMoneyLeft(const Run& run, Printer& printer);

// Returns the printed report, lines 1 to 7: the heading, the list, the money;
// as a receipt with --receipt (RunOptions::Receipt).
std::vector<std::string> WritePrintedReport(const Run& run);

// Returns the printed report as a receipt: under the heading the time of
// printing, each item line with its unit price and its cost, each category's
// subtotal, and the total spent before the money left.
std::vector<std::string> WriteReceipt(const Run& run);

// Returns an amount of gold pieces as the receipt prints it: the shortest
// decimal that reads back as the same single-precision amount, in fixed
// notation with a 0 before the point (0.01, 12.3, -2); beyond single
// precision in 7 significant digits with an exponent.
std::string ReceiptAmount(long double gold);

// Hands the job to the print system until it is taken, showing the printer
// message after each refusal; returns false when the user gives up there with
// Esc, true once the job is taken.
bool HandOverPrintJob(Run& run, const std::vector<std::string>& job);

// Tells each report that the print system took and then dropped since last
// asked, on the printer message's layout, a key after each; shows nothing
// when there is none.
void TellPrintNews(Run& run);

}  // namespace quorven
