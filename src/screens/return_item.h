// The return dialog.
#pragma once

#include "run/run_state.h"
#include "screens/category_page.h"

namespace quorven {

// Asks on row 23 for an item of the page (with the prompt the screen asks
// with) and the number returned, then refunds it and lowers or removes its
// purchase record; refusals ring the bell and change nothing.
void ReturnItem(Run& run, const CategoryPage& page);

}  // namespace quorven
