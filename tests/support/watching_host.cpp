// The watched run: the category screen's item tables filled by the screen's own split.
#include "support/watching_host.h"

#include "screens/category_screen.h"

namespace quorven::testing {

void WatchedRun::ShowCategory(int category) {
  run.CurrentCategory = static_cast<float>(category);
  const int shown = SplitCategoryItems(run, category);
  run.SelectionLimit = static_cast<float>(shown);
  run.MainMenuActive = false;
}

}  // namespace quorven::testing
