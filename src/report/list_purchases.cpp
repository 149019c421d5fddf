// The list of purchases, grouped by category in catalogue order.
#include "report/purchases_report.h"

#include <algorithm>

#include "console/line_input.h"
#include "console/number_form.h"

namespace quorven {

std::string ReportItemLine(const PurchaseRecord& record) { return PrintedNumber(record.Quantity) + " " + record.Name; }

void ListPurchases(Run& run) {
  const Catalogue& shop = run.Catalogue;
  const std::vector<PurchaseRecord>& records = run.PurchaseList.Records;
  const bool printing = run.PrinterOutput;
  ListPosition position;
  if (!printing) DrawReportFrame(run);

  for (int category = 1; category <= shop.CategoryCount; ++category) {
    const auto in_category = [&](const PurchaseRecord& r) { return r.Category == static_cast<float>(category); };
    // A category without purchases leaves no trace, not even empty rows.
    if (std::none_of(records.begin(), records.end(), in_category)) continue;
    const std::string& title = shop.CategoryNames[category];
    if (printing) {
      run.Printer.LineEnd();
      run.Printer.Write(title);
      run.Printer.LineEnd();
      run.Printer.LineEnd();
    } else {
      PlaceTitle(run, position, title);
    }
    for (const PurchaseRecord& record : records) {
      if (!in_category(record)) continue;
      if (printing) {
        run.Printer.Write(ReportItemLine(record));
        run.Printer.LineEnd();
      } else {
        PlaceItem(run, position, ReportItemLine(record));
      }
    }
  }

  if (printing) {
    run.PrinterOutput = false;
    return;
  }
  WaitForKey(run.Host);
}

}  // namespace quorven
