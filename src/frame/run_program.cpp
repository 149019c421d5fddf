// The start-up order and the screen flow.
#include "frame/run_program.h"

#include "catalogue/load_catalogue.h"
#include "frame/failure_handler.h"
#include "money/finances.h"
#include "screens/title_screen.h"
#include "shop/category_screen.h"
#include "shop/main_menu.h"

namespace quorven {

int RunProgram(Run& run) {
  try {
    // Failures are handled from here on: every operation below runs under Attempt.
    run.SeparatorLine = std::string(79, '\xC4');
    run.VersionText = kVersionText;
    run.AuthorCredit = kAuthorCredit;
    Attempt(run, [&] { LoadCatalogue(run); });
    ShowTitleScreen(run);
    EnterFinances(run);
    for (;;) {
      ShowMainMenu(run);
      ShowCategoryScreen(run);
    }
  } catch (const RunEnded& ended) {
    return ended.ExitStatus;
  } catch (const Failure& failure) {
    // A failure outside any attempted operation still ends the run with its message.
    try {
      HandleFailure(run, failure);
    } catch (const RunEnded& ended) {
      return ended.ExitStatus;
    }
    return 1;
  }
}

}  // namespace quorven
