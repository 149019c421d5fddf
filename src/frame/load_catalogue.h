// The start-up's loading of the catalogue, which stops at the first problem.
#pragma once

#include "run/run_state.h"

namespace quorven {

// Fills run.Catalogue from the files in run.ShopFolder, keeping
// ConfigFileOpened and LoadingCategory up to date for the failure handler.
// Returns only with a complete catalogue; the first problem is thrown as a
// Failure for the handler, and kept in run.LoadingProblem as it is told.
void LoadCatalogue(Run& run);

}  // namespace quorven
