// The start-up's loading of the catalogue, which stops at the first problem.
#pragma once

#include <utility>

#include "catalogue/shop_problem.h"
#include "console/failure.h"
#include "run/run_state.h"

namespace quorven {

// The problem the loading stopped at. As a Failure it is the problem as the
// reader met it, the file named as looked for (QUORVEN.CFG, or a category file
// as QUORVEN.CFG writes it), for the failure handler's message; Told is the
// same where a person finds it in the files, for standard error after the run.
class LoadingFailure : public Failure {
 public:
  LoadingFailure(const Failure& met, Problem told, bool config_opened)
      : Failure(met), Told(std::move(told)), ConfigOpened(config_opened) {}

  Problem Told;
  bool ConfigOpened;  // false when QUORVEN.CFG itself could not be opened
};

// Fills run.Catalogue from the files in run.ShopFolder. Returns only with a
// complete catalogue; the first problem is thrown as a LoadingFailure.
void LoadCatalogue(Run& run);

}  // namespace quorven
