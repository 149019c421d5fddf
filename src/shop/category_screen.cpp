// PLACEHOLDER: replaced by the real implementation.
#include "shop/category_screen.h"

namespace quorven {

void ShowCategoryScreen(Run&) {}

}  // namespace quorven
