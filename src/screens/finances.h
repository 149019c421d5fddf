// The finances entry, with the AD&D coin converter behind an entry of 0.
#pragma once

#include "run/run_state.h"

namespace quorven {

void EnterFinances(Run& run);
void RunCoinConverter(Run& run);
void ShowInvalidEntry(Run& run);

}  // namespace quorven
