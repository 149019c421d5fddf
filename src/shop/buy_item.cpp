// PLACEHOLDER: replaced by the real implementation.
#include "shop/buy_item.h"

namespace quorven {

void BuyItem(Run&, int) {}

}  // namespace quorven
