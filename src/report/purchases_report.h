// The purchases report, on the screen in pages or on the printer.
#pragma once

#include <string>

#include "run/run_state.h"

namespace quorven {

// The device choice, then the list; on the printer with the money left.
void ShowPurchases(Run& run);
// The list on the printer when PrinterOutput is set, otherwise on the screen.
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

// The item line of a record: the quantity in printed number form, a blank, the name.
std::string ReportItemLine(const PurchaseRecord& record);

// The money left as gold, silver and copper pieces on the printer, a line each.
void PrintCoinBreakdown(Run& run);

// The printed report, lines 1 to 7, into the printer buffer.
void WritePrintedReport(Run& run);
// Hands the buffered report to the spooler as one job, under the failure handler;
// throws PrintingAbandoned when the user gives up at the printer message.
void HandOverPrintJob(Run& run);

}  // namespace quorven
