// The purchase dialog.
#pragma once

#include "run/run_state.h"
#include "screens/category_page.h"

namespace quorven {

// Asks on row 23 for the number wanted of the page's item, then charges it to
// Funds and adds it to its purchase record, or makes one; a cost beyond Funds
// is refused and asked again, a new item on a full list refused.
void BuyItem(Run& run, const CategoryPage& page, int item);

}  // namespace quorven
