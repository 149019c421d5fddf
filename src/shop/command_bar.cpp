// PLACEHOLDER: replaced by the real implementation.
#include "shop/command_bar.h"

namespace quorven {

void DrawCommandBar(Run&, CommandBar) {}

}  // namespace quorven
