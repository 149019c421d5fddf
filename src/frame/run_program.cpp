// The start-up order and the screen flow.
#include "frame/run_program.h"

#include "frame/load_catalogue.h"
#include "report/purchases_report.h"
#include "run/failure_handler.h"
#include "run/run_constants.h"
#include "screens/category_screen.h"
#include "screens/finances.h"
#include "screens/main_menu.h"
#include "screens/title_screen.h"

namespace quorven {

// Takes a run from start-up through the title and finances into an endless alternation of main
// menu and category screen. The way out is a RunEnded thrown from inside, which RunProgram turns
// into its outcome.
void ChooseCategory(Run& run) {
  while (ShowMainMenu(run) == MainMenuChoice::Purchases) ShowPurchases(run);
}

void BrowseCategory(Run& run) {
  while (ShowCategoryScreen(run) == CategoryChoice::Purchases) ListPurchases(run);
}

void RunScreens(Run& run) {
  ShowTitleScreen(run);
  EnterFinances(run);
  for (;;) {
    ChooseCategory(run);
    BrowseCategory(run);
  }
}

RunOutcome RunProgram(Run& run) {
  try {
    SetRunConstants(run);
    try {
      LoadCatalogue(run);
    } catch (const Failure& failure) {
      // This call sits inside the outer try, so a RunEnded thrown by the handler also becomes the
      // outcome.
      HandleFailure(run, failure);
    }
    RunScreens(run);
  } catch (const RunEnded& ended) {
    return {ended.ExitStatus, ended.FatalMessage};
  }
}

}  // namespace quorven
