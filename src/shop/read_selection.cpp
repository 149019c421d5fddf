// PLACEHOLDER: replaced by the real implementation.
#include "shop/read_selection.h"

namespace quorven {

void ReadSelection(Run&) {}

}  // namespace quorven
