// The purchases grouped by category in catalogue order, and their list on the screen.
#include "report/purchases_report.h"

#include <algorithm>
#include <utility>

#include "console/line_input.h"
#include "console/number_form.h"

namespace quorven {

std::string ReportItemLine(const PurchaseRecord& record) { return PrintedNumber(record.Quantity) + " " + record.Name; }

std::vector<ReportSection> ReportSections(const Catalogue& shop, const PurchaseList& purchases) {
  std::vector<ReportSection> sections;
  for (int category = 1; category <= shop.CategoryCount; ++category) {
    ReportSection section{shop.CategoryNames[category], {}, {}};
    for (const PurchaseRecord& record : purchases.Records)
      if (record.SavedTitle.empty() && record.Category == static_cast<float>(category)) {
        section.ItemLines.push_back(ReportItemLine(record));
        section.Records.push_back(&record);
      }
    // A category without purchases leaves no trace, not even empty rows.
    if (!section.ItemLines.empty()) sections.push_back(std::move(section));
  }
  // Purchases a purse brought under a title the shop no longer gives: after
  // the shop's own, by that title, in the order each title first comes.
  const size_t shop_sections = sections.size();
  for (const PurchaseRecord& record : purchases.Records) {
    if (record.SavedTitle.empty()) continue;
    auto saved = std::find_if(sections.begin() + static_cast<std::ptrdiff_t>(shop_sections), sections.end(),
                              [&record](const ReportSection& section) { return section.Title == record.SavedTitle; });
    if (saved == sections.end()) saved = sections.insert(sections.end(), ReportSection{record.SavedTitle, {}, {}});
    saved->ItemLines.push_back(ReportItemLine(record));
    saved->Records.push_back(&record);
  }
  return sections;
}

void ListPurchases(Run& run) {
  DrawReportFrame(run);
  ListPosition position;
  for (const ReportSection& section : ReportSections(run.Catalogue, run.PurchaseList)) {
    PlaceTitle(run, position, section.Title);
    for (const std::string& line : section.ItemLines) PlaceItem(run, position, line);
  }
  WaitForKey(run.Host);
}

}  // namespace quorven
