// The start-up order and the screen flow.
#include "frame/run_program.h"

#include "frame/load_catalogue.h"
#include "report/purchases_report.h"
#include "run/failure_handler.h"
#include "run/purse_binding.h"
#include "run/run_constants.h"
#include "screens/category_screen.h"
#include "screens/finances.h"
#include "screens/main_menu.h"
#include "screens/purse_notice.h"
#include "screens/title_screen.h"

namespace quorven {

int ChooseCategory(Run& run) {
  for (;;) {
    TellPrintNews(run);
    const MainMenuChoice chosen = ShowMainMenu(run);
    if (chosen.Finances) {
      // Kept before the menu is drawn again, so the coins found are already in the purse if the
      // run ends there.
      AddFoundCoins(run);
      KeepPurse(run);
      continue;
    }
    if (!chosen.Purchases()) return chosen.Category;
    ShowPurchases(run);
  }
}

void BrowseCategory(Run& run, int category) {
  for (;;) {
    TellPrintNews(run);
    if (ShowCategoryScreen(run, category) != CategoryChoice::Purchases) return;
    ListPurchases(run);
  }
}

void RunScreens(Run& run) {
  ShowTitleScreen(run);
  // A purse that was there goes on where it was left; a new one is made from
  // the finances entered.
  if (run.Purse != nullptr && run.SavedPurse) {
    RestorePurse(run, *run.SavedPurse);
  } else {
    EnterFinances(run);
    // Reached with run.Purse null as well, when the run has no purse at all.
    KeepPurse(run);
  }
  // Leaving a category leads back to the main menu; only an exception ends this loop.
  for (;;) BrowseCategory(run, ChooseCategory(run));
}

RunOutcome RunProgram(Run& run) {
  // Declared outside the try so that the RunEnded handler can still read it.
  std::optional<LoadingFailure> stopped;
  try {
    SetRunConstants(run);
    try {
      LoadCatalogue(run);
    } catch (const LoadingFailure& failure) {
      // Copied before HandleFailure, since a RunEnded thrown there goes straight to the outer
      // catch. This handler must stand before the one for Failure, the base class, which would
      // otherwise take the exception and leave stopped empty.
      stopped = failure;
      HandleFailure(run, failure);
    } catch (const Failure& failure) {
      HandleFailure(run, failure);
    }
    RunScreens(run);
  } catch (const RunEnded& ended) {
    // After a quit from the screens stopped is empty, so LoadingProblem is too. Other exceptions,
    // such as TerminalSignal, pass through to the caller.
    return {ended.ExitStatus, ended.FatalMessage, std::move(stopped)};
  }
}

}  // namespace quorven
