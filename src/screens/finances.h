// The finances entry, with the AD&D coin converter behind an entry of 0.
#pragma once

#include "run/run_state.h"

namespace quorven {

void EnterFinances(Run& run);
// "F" on the main menu, with a purse: found coins entered on the finances
// screen, typed or through the converter, added to Funds. ConverterUsed is set
// once any entry came through the converter, and never cleared. A sum beyond
// single precision is refused as INVALID and asked for afresh.
void AddFoundCoins(Run& run);
void RunCoinConverter(Run& run);
void ShowInvalidEntry(Run& run);

}  // namespace quorven
