// PLACEHOLDER: replaced by the real implementation.
#include "money/money_line.h"

namespace quorven {

void ShowMoneyLine(Run&) {}

}  // namespace quorven
