// The watched run: the category screen's item tables filled by the screen's own split.
#include "support/watching_host.h"

#include "screens/category_screen.h"

namespace quorven::testing {

int WatchedRun::ShowCategory(int category) {
  run.CurrentCategory = static_cast<float>(category);
  return SplitCategoryItems(run, category);
}

}  // namespace quorven::testing
