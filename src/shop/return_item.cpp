// PLACEHOLDER: replaced by the real implementation.
#include "shop/return_item.h"

namespace quorven {

void ReturnItem(Run&) {}

}  // namespace quorven
