// The watched run: a catalogue from a table and one step under a script.
#include "support/watching_host.h"

#include "console/failure.h"
#include "run/run_constants.h"

namespace quorven::testing {

WatchedRun::WatchedRun(const ShopSpec& shop) : run(host) {
  host.Screen = &run.Console;
  SetRunConstants(run);
  run.Catalogue = MakeCatalogue(shop);
}

void WatchedRun::ShowCategory(int category) {
  run.CurrentCategory = static_cast<float>(category);
  int shown = 0;
  for (int k = 1; k <= kMaxItems; ++k) {
    const std::string& line = run.Catalogue.Item(category, k);
    if (line.empty()) break;
    // Name before the first "=", price text after it, with a "0" in front of a
    // price that holds a point; the items used in tests carry no note.
    size_t equals = line.find('=');
    run.ScreenItemNames[k] = line.substr(0, equals);
    std::string price = line.substr(equals + 1);
    if (price.find('.') != std::string::npos) price = "0" + price;
    run.ScreenItemPrices[k] = price;
    shown = k;
  }
  run.SelectionLimit = static_cast<float>(shown);
  run.MainMenuActive = false;
}

Outcome WatchedRun::Drive(const std::function<void(quorven::Run&)>& step, std::string_view keys) {
  host.Type(keys);
  try {
    step(run);
    return {Stop::Returned, -1};
  } catch (const RunEnded& ended) {
    return {Stop::Ended, ended.ExitStatus};
  } catch (const ScriptExhausted&) {
    return {Stop::OutOfKeys, -1};
  }
}

}  // namespace quorven::testing
