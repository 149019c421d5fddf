// A scripted host that also keeps a copy of the screen at every pause and at
// every print job handed over, and a run built on it for testing one dialog or
// report at a time with the run's state set by hand.
#pragma once

#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

#include "run/run_state.h"
#include "screens/category_page.h"
#include "support/fake_host.h"
#include "support/session.h"

namespace quorven {

// Records read as their three values in test failures.
inline void PrintTo(const PurchaseRecord& record, std::ostream* out) {
  *out << "{" << record.Quantity << ", \"" << record.Name << "\", " << record.Category << "}";
}

}  // namespace quorven

namespace quorven::testing {

class WatchingHost : public FakeHost {
 public:
  void Pause(PauseLength length) override {
    if (Screen != nullptr) AtPauses.push_back(*Screen);
    FakeHost::Pause(length);
  }
  PrintResult SubmitPrintJob(const std::vector<std::string>& lines) override {
    if (Screen != nullptr) AtPrintJobs.push_back(*Screen);
    return FakeHost::SubmitPrintJob(lines);
  }

  const Console* Screen = nullptr;
  std::vector<Console> AtPauses;
  std::vector<Console> AtPrintJobs;
};

class WatchedRun : public BasicSession<WatchingHost> {
 public:
  explicit WatchedRun(const ShopSpec& shop = {}) : BasicSession(shop) { host.Screen = &run.Console; }

  // As the category screen leaves things: the category's page, split by the
  // screen's own split, for the dialogs to take. Returns it.
  const CategoryPage& ShowCategory(int category);

  CategoryPage page;  // the page last shown
};

}  // namespace quorven::testing
