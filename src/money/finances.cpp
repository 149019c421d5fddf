// PLACEHOLDER: replaced by the real implementation.
#include "money/finances.h"

namespace quorven {

void EnterFinances(Run&) {}
void RunCoinConverter(Run&) {}
void ShowInvalidEntry(Run&) {}

}  // namespace quorven
