// PLACEHOLDER: replaced by the real implementation.
#include "money/coin_breakdown.h"

namespace quorven {

CoinParts BreakDownCoins(float) { return {}; }
void PrintCoinBreakdown(Run&) {}

}  // namespace quorven
