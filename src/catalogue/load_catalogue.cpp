// PLACEHOLDER: replaced by the real implementation.
#include "catalogue/load_catalogue.h"

namespace quorven {

void LoadCatalogue(Run&) {}

}  // namespace quorven
