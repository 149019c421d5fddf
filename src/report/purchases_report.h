// The purchases report, on the screen in pages or on the printer.
#pragma once

#include <string>
#include <vector>

#include "console/printer.h"
#include "run/run_state.h"

namespace quorven {

// The device choice, then the list; on the printer with the money left.
void ShowPurchases(Run& run);

// One category's part of the report: its title and its records' item lines.
struct ReportSection {
  std::string Title;
  std::vector<std::string> ItemLines;
};

// Returns the categories with purchases, in catalogue order, each with the
// item lines of its records in slot order; both devices list these. Records
// of no category listed are left out.
std::vector<ReportSection> ReportSections(const Catalogue& shop, const PurchaseList& purchases);

// The item line of a record: the quantity in printed number form, a blank, the name.
std::string ReportItemLine(const PurchaseRecord& record);

// The list on the screen, in pages, ending with a key wait.
void ListPurchases(Run& run);

// The on-screen frame: heading, the two rules and the key reminder on row 23.
void DrawReportFrame(Run& run);

// Where the on-screen list writes next: the row of the next item line, and
// column 1 or 40.
struct ListPosition {
  int NextRow = 3;
  int Column = 1;
};

// Waits for a key, blanks rows 3 to 21 and starts the next page at row 3, column 1.
void WaitForNextPage(Run& run, ListPosition& position);
// A category title with an empty row above and below it; never below row 19.
void PlaceTitle(Run& run, ListPosition& position, const std::string& title);
// One item line; never below row 21, which only the first item after a title
// on row 19 reaches.
void PlaceItem(Run& run, ListPosition& position, const std::string& line);

// The money left as gold, silver and copper pieces, a line each.
void PrintCoinBreakdown(float funds, Printer& printer);

// Returns the printed report, lines 1 to 7: the heading, the list, the money.
std::vector<std::string> WritePrintedReport(const Run& run);

// "Please Check Printer" with the reason on row 4, on a cleared screen and
// with the bell; returns the key that answers it.
int ShowPrinterMessage(Run& run, const std::string& reason);

// Hands the job to the print system until it is taken, showing the printer
// message after each refusal; returns false when the user gives up there with
// Esc, true once the job is taken.
bool HandOverPrintJob(Run& run, const std::vector<std::string>& job);

}  // namespace quorven
