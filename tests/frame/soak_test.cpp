// A long seeded run of random keys through the whole program on the sample shop,
// with the money, the purchase list and row 25 checked before every key against
// a model kept from what the screens and dialogs are asked.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/line_input.h"
#include "console/number_form.h"
#include "frame/load_catalogue.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::Stop;

// The same count under the sanitizers, where the soak still takes seconds.
constexpr int kSoakKeys = 100000;

// Each soak: its seed and the starting funds, from a purse that soon runs dry to
// one so large that small prices vanish in single precision.
struct SoakCase {
  unsigned Seed;
  float StartingFunds;
};

const std::string kMainBar = " <Q>uit Program  <D>isplay/Print Purchases" + std::string(38, ' ');
const std::string kCategoryBar =
    " <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu" + std::string(6, ' ');
const std::string kBlankRow(80, ' ');

// Digits, letters other than Q, D and R, Enter, Backspace, Esc and the arrows,
// weighted so that answers are short and often end.
std::vector<int> SoakKeys(int count, unsigned seed) {
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (c != 'Q' && c != 'D' && c != 'R') letters += {c, static_cast<char>(c - 'A' + 'a')};
  const int arrows[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown};
  std::mt19937 random(seed);
  std::discrete_distribution<int> kind({45, 6, 30, 6, 3, 10});
  std::vector<int> keys;
  for (int k = 0; k < count; ++k) {
    switch (kind(random)) {
      case 0:
        keys.push_back('0' + static_cast<int>(random() % 10));
        break;
      case 1:
        keys.push_back(letters[random() % letters.size()]);
        break;
      case 2:
        keys.push_back(kKeyEnter);
        break;
      case 3:
        keys.push_back(random() % 2 ? kKeyBackspace : kKeyRubout);
        break;
      case 4:
        keys.push_back(kKeyEscape);
        break;
      default:
        keys.push_back(arrows[random() % 4]);
        break;
    }
  }
  return keys;
}

// What the run must hold, worked out from the answers given at the category
// prompt and the purchase dialog, with the purchase rules applied to them.
class SoakModel {
 public:
  SoakModel(testing::Session& session, float starting_funds) : run_(session.run), starting_funds_(starting_funds) {}

  // Called before each key is handed over; `next` is that key (or -1 at the end).
  void BeforeKey(int next) {
    Check();
    if (!reading_) StartLine();
    if (!reading_ || next < 0) return;
    if (IsPrintableKey(next)) {
      if (line_.size() < kLineInputLimit) line_ += static_cast<char>(next);
    } else if (next == kKeyBackspace || next == kKeyRubout || next == kKeyLeft) {
      if (!line_.empty()) line_.pop_back();
    } else if (next == kKeyEscape) {
      line_.clear();
    } else if (next == kKeyEnter) {
      reading_ = false;
      if (dialog_ == Dialog::CategoryPrompt) Select(line_);
      if (dialog_ == Dialog::Quantity) Buy(line_);
    }
  }

  int Purchases = 0;
  int Refusals = 0;
  int CategoryScreens = 0;
  int Answers = 0;

 private:
  enum class Dialog { CategoryPrompt, Quantity };

  std::string ScreenText(int row, int column, size_t length) const {
    return testing::TextAt(run_.Console, row, column, length);
  }

  void Check() {
    const Console& screen = run_.Console;
    const std::string bar = screen.RowText(25);
    ASSERT_TRUE(bar == kMainBar || bar == kCategoryBar || bar == kBlankRow) << testing::ScreenDump(screen);
    if (ScreenText(1, 36, 9) == "MAIN MENU") {
      ASSERT_EQ(bar, kMainBar) << testing::ScreenDump(screen);
    }
    if (ScreenText(1, 2, 5) == "MENU:") {
      ASSERT_EQ(bar, kCategoryBar) << testing::ScreenDump(screen);
    }

    if (!funds_ && ScreenText(1, 36, 9) == "MAIN MENU") {
      // The finances entry is over: from here every change must be a purchase.
      ASSERT_EQ(run_.Funds, starting_funds_);
      funds_ = starting_funds_;
    }
    if (funds_) {
      ASSERT_EQ(run_.Funds, *funds_);
    }
    ASSERT_EQ(run_.PurchaseList.Records, list_);
    for (const PurchaseRecord& record : run_.PurchaseList.Records) ASSERT_GT(record.Quantity, 0);
  }

  // On the category screen, whose bar on row 25 no scrolling moves, every line
  // input starts at the answer place, row 23, column 49: the purchase dialog's
  // when its label has just been written there, otherwise the prompt's.
  void StartLine() {
    const Console& screen = run_.Console;
    if (screen.RowText(25) != kCategoryBar) return;
    if (screen.CursorRow() != 23 || screen.CursorColumn() != 49) return;
    if (ScreenText(1, 2, 5) == "MENU:") {
      // The category on show, by its title as the screen has it.
      const Catalogue& shop = run_.Catalogue;
      int shown = 0;
      for (int i = 1; i <= shop.CategoryCount; ++i) {
        const std::string& title = shop.CategoryNames[i];
        if (ScreenText(1, 8, title.size()) == title) shown = i;
      }
      ASSERT_NE(shown, 0) << testing::ScreenDump(screen);
      if (shown != category_) ++CategoryScreens;
      category_ = shown;
    }
    dialog_ = ScreenText(23, 32, 16) == "  NUMBER WANTED:" ? Dialog::Quantity : Dialog::CategoryPrompt;
    reading_ = true;
    line_.clear();
  }

  int ItemsShown() const {
    int n = 0;
    while (n < kMaxItems && !run_.Catalogue.Item(category_, n + 1).empty()) ++n;
    return n;
  }

  // The category prompt: an answer whose nearest whole number (halves to the
  // even one) is from 1 to the items shown opens the purchase dialog for it.
  void Select(const std::string& answer) {
    ++Answers;
    const long double value = std::nearbyint(NumberFromText(answer));
    item_ = value >= 1 && value <= ItemsShown() ? static_cast<int>(value) : 0;
  }

  // The purchase dialog: the cost is the price text's number times the quantity,
  // rounded once to single precision; refused beyond Funds or beyond range.
  void Buy(const std::string& answer) {
    ++Answers;
    ASSERT_NE(item_, 0) << "a purchase dialog that no answer asked for";
    ASSERT_TRUE(funds_.has_value());
    const std::optional<float> quantity = ToSingle(NumberFromText(answer));
    if (quantity && *quantity == 0) return;
    const std::string line(run_.Catalogue.Item(category_, item_));
    const size_t equals = line.find('=');
    const std::string name = line.substr(0, equals);
    std::string price = line.substr(equals + 1, line.find('^') - equals - 1);
    if (price.find('.') != std::string::npos) price = "0" + price;

    PurchaseRecord* record = nullptr;
    for (PurchaseRecord& r : list_)
      if (r.Name == name && r.Category == static_cast<float>(category_)) record = &r;
    std::optional<float> cost, left, recorded;
    if (quantity) cost = ToSingle(NumberFromText(price) * *quantity);
    if (cost) left = ToSingle(static_cast<long double>(*funds_) - *cost);
    if (quantity) recorded = record ? ToSingle(static_cast<long double>(record->Quantity) + *quantity) : quantity;
    if (!cost || !left || !recorded || *funds_ < *cost) {
      ++Refusals;
      return;
    }
    if (record)
      record->Quantity = *recorded;
    else
      list_.push_back(PurchaseRecord{*recorded, name, static_cast<float>(category_)});
    funds_ = *left;
    ++Purchases;
  }

  Run& run_;
  const float starting_funds_;
  std::optional<float> funds_;
  std::vector<PurchaseRecord> list_;
  bool reading_ = false;
  Dialog dialog_ = Dialog::CategoryPrompt;
  std::string line_;
  int category_ = 0;
  int item_ = 0;
};

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, RandomKeysKeepMoneyListAndCommandBarTrue) {
  const SoakCase soak = GetParam();
  testing::Session session;
  session.run.ShopFolder = QUORVEN_SOURCE_DIR "/examples/shop";
  LoadCatalogue(session.run);

  const std::vector<int> keys = SoakKeys(kSoakKeys, soak.Seed);
  SoakModel model(session, soak.StartingFunds);
  session.host.BeforeKey = [&] {
    const size_t left = session.host.KeysLeft();
    // The title's key and the finances come first; the random keys follow.
    const size_t random_left = keys.size();
    const int next = left == 0 ? -1 : left <= random_left ? keys[random_left - left] : -1;
    model.BeforeKey(next);
    if (::testing::Test::HasFatalFailure()) throw testing::ScriptExhausted();
  };
  session.host.Type("x" + NumberToText(soak.StartingFunds) + "\r");
  for (int key : keys) session.host.Press(key);

  const auto start = std::chrono::steady_clock::now();
  const testing::Outcome outcome = session.Play("");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_EQ(outcome.How, Stop::OutOfKeys) << "Q is not among the keys, so only the keys' end stops the run";

  std::cout << "soak " << soak.Seed << ": " << keys.size() << " keys, " << model.Answers << " answers, "
            << model.Purchases << " purchases, " << model.Refusals << " refused, " << model.CategoryScreens
            << " category changes, " << session.run.PurchaseList.Records.size() << " records, "
            << session.host.PrintJobs.size() << " print jobs, funds " << session.run.Funds << ", " << seconds << " s\n";
  // A soak that never bought anything would prove nothing about purchases.
  EXPECT_GT(model.Purchases, 20);
  EXPECT_GT(session.run.PurchaseList.Records.size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(SeededRuns, Soak,
                         ::testing::Values(SoakCase{20240611, 5000000}, SoakCase{7, 2500}, SoakCase{1905, 1e9f}),
                         [](const ::testing::TestParamInfo<SoakCase>& run_case) {
                           return "Seed" + std::to_string(run_case.param.Seed);
                         });

}  // namespace
}  // namespace quorven
