// PLACEHOLDER: replaced by the real implementation.
#include "catalogue/item_line.h"

namespace quorven {

ItemParts SplitItemLine(std::string_view) { return {}; }
std::string ItemName(std::string_view) { return {}; }

}  // namespace quorven
