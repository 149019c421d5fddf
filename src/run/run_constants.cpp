// The values of the run's constants, in one place.
#include "run/run_constants.h"

#include "version.h"

namespace quorven {

void SetRunConstants(Run& run) {
  run.SeparatorLine = std::string(79, '\xC4');
  run.VersionText = kVersionText;
  run.AuthorCredit = kAuthorCredit;
}

}  // namespace quorven
