// Reading QUORVEN.CFG and every category file into the catalogue at start-up.
#pragma once

#include "frame/run_state.h"

namespace quorven {

// Fills run.Catalogue from the files in run.ShopFolder. Returns only with a
// complete catalogue; every failure is thrown as a Failure for the handler.
void LoadCatalogue(Run& run);

}  // namespace quorven
