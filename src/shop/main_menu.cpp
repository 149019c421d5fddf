// PLACEHOLDER: replaced by the real implementation.
#include "shop/main_menu.h"

#include "frame/failure.h"
#include "screens/farewell_screen.h"

namespace quorven {

void ShowMainMenu(Run& run) {
  ShowFarewellScreen(run);
  throw RunEnded{0};
}

}  // namespace quorven
