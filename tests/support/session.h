// A whole run in memory: a catalogue built from a small table of categories and
// item lines, a scripted host, and the screen flow driven by typed keys until the
// run ends or the keys run out.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/run_program.h"
#include "run/run_constants.h"
#include "run/run_state.h"
#include "support/fake_host.h"

namespace quorven::testing {

struct CategorySpec {
  std::string Title;
  std::vector<std::string> Items;  // raw item lines: name "=" price text, optionally "^" note
};

struct ShopSpec {
  int ForeColor = 7;
  int AccentColor = 15;
  std::vector<CategorySpec> Categories;
};

// The catalogue as loading would leave it: categories and items numbered from 1.
Catalogue MakeCatalogue(const ShopSpec& shop);

// A shop of n categories titled "Category 1", "Category 2", ..., each with the
// given item lines.
ShopSpec NumberedShop(int categories, std::vector<std::string> items = {"Rope=1"});

// Item lines "Item 1=1", "Item 2=2", ... for a category of n items.
std::vector<std::string> NumberedItems(int items);

// How a driven run stopped.
enum class Stop {
  Returned,   // the step driven came back to its caller
  Ended,      // the run ended (RunEnded); ExitStatus holds its status
  OutOfKeys,  // the run asked for a key after the script's last one
};

struct Outcome {
  Stop How = Stop::Returned;
  int ExitStatus = -1;
};

// Types the keys, then runs one step (a screen, a dialog) on the run as it is,
// catching the ways a run stops.
Outcome Drive(FakeHost& host, quorven::Run& run, const std::function<void(quorven::Run&)>& step, std::string_view keys);

// A run on a host of the given kind, with the catalogue built from a table.
template <class HostKind>
class BasicSession {
 public:
  explicit BasicSession(const ShopSpec& shop = {}) : run(host) {
    SetRunConstants(run);
    run.Catalogue = MakeCatalogue(shop);
  }
  BasicSession(const BasicSession&) = delete;
  BasicSession& operator=(const BasicSession&) = delete;

  // Types the keys, then runs the whole flow from the title screen: title,
  // finances, then the main menu and category screens without end.
  Outcome Play(std::string_view keys) { return Drive(RunScreens, keys); }

  // Types the keys, then runs one step on the run as it is.
  Outcome Drive(const std::function<void(quorven::Run&)>& step, std::string_view keys) {
    return testing::Drive(host, run, step, keys);
  }

  const Console& Screen() const { return run.Console; }

  HostKind host;
  quorven::Run run;
};

using Session = BasicSession<FakeHost>;

}  // namespace quorven::testing
