// The purchases report, on the screen in pages or on the printer.
#pragma once

#include "frame/run_state.h"

namespace quorven {

// The device choice, then the list; on the printer with the money left.
void ShowPurchases(Run& run);
// The list on the printer when PrinterOutput is set, otherwise on the screen.
void ListPurchases(Run& run);

}  // namespace quorven
