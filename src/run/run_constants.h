// The constants of a run: set once before loading, never changed afterwards.
#pragma once

#include "run/run_state.h"

namespace quorven {

inline constexpr const char* kAuthorCredit = "Marrow Hollin-Vask";

// SeparatorLine (79 single horizontal lines), VersionText and AuthorCredit.
void SetRunConstants(Run& run);

}  // namespace quorven
