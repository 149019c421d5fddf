// The watched run: the category screen's page made by the screen's own split.
#include "support/watching_host.h"

#include "screens/category_screen.h"

namespace quorven::testing {

const CategoryPage& WatchedRun::ShowCategory(int category) {
  page = SplitCategoryItems(run.Catalogue, category);
  return page;
}

}  // namespace quorven::testing
