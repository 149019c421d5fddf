// The watched run: the category screen's item tables filled as it fills them.
#include "support/watching_host.h"

#include <utility>

#include "catalogue/item_line.h"

namespace quorven::testing {

void WatchedRun::ShowCategory(int category) {
  run.CurrentCategory = static_cast<float>(category);
  int shown = 0;
  while (shown < kMaxItems && !run.Catalogue.Item(category, shown + 1).empty()) {
    ++shown;
    ItemParts parts = SplitItemLine(run.Catalogue.Item(category, shown));
    run.ScreenItemNames[shown] = std::move(parts.Name);
    run.ScreenItemPrices[shown] = std::move(parts.Price);
    run.ScreenItemNotes[shown] = std::move(parts.Note);
  }
  run.SelectionLimit = static_cast<float>(shown);
  run.MainMenuActive = false;
}

}  // namespace quorven::testing
