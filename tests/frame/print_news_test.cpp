// A report the print system dropped after taking it: told at the next main
// menu or category screen on the printer message's layout, a key, then the
// screen drawn as always.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/console_grid.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::GridOf;
using testing::ScreenGrid;
using testing::ScreenMatches;

constexpr const char* kAborted = "The print system aborted the report after it had taken it: it was not printed.";
constexpr const char* kCancelled = "The print system cancelled the report after it had taken it: it was not printed.";

// A host whose print system has news at chosen asks, counted from 1.
class NewsHost : public testing::FakeHost {
 public:
  std::vector<std::string> TakePrintNews() override {
    ++Asks;
    const auto found = News.find(Asks);
    return found != News.end() ? found->second : std::vector<std::string>{};
  }
  std::map<int, std::vector<std::string>> News;
  int Asks = 0;
};

using NewsSession = testing::BasicSession<NewsHost>;

testing::ShopSpec Shop() { return {14, 11, {{"Arms", {"Dagger=2"}}, {"Provisions", {"Rations=5"}}}}; }

// The title, the finances, the main menu, the category, the main menu again.
constexpr const char* kWalk = " 5\r1\r\r";

// The screen at each key asked for.
std::vector<ScreenGrid> ScreensAtKeys(NewsSession& s, const std::string& keys) {
  std::vector<ScreenGrid> seen;
  s.host.BeforeKey = [&] { seen.push_back(GridOf(s.Screen())); };
  EXPECT_EQ(s.Play(keys).How, testing::Stop::OutOfKeys);
  return seen;
}

bool SameScreen(const ScreenGrid& a, const ScreenGrid& b) {
  return a.Cells == b.Cells && a.CursorRow == b.CursorRow && a.CursorColumn == b.CursorColumn;
}

TEST(PrintNews, AskedAsEachMainMenuAndCategoryScreenIsReached) {
  NewsSession s(Shop());
  // The main menu, Provisions, the main menu after leaving it, the on-screen
  // list from the menu and the menu again, Arms.
  EXPECT_EQ(s.Play(" 5\r2\r\r\r1\rx1\r").How, testing::Stop::OutOfKeys);
  EXPECT_EQ(s.host.Asks, 5);
}

// News at the given ask shows before that screen, each a key; what follows is
// every screen of the walk without news, unchanged.
TEST(PrintNews, EachNewsIsToldThenTheScreenAsAlways) {
  NewsSession plain(Shop());
  const std::vector<ScreenGrid> without = ScreensAtKeys(plain, kWalk);
  ASSERT_EQ(without.size(), 7u);  // a screen for each key typed, and one for the key after them

  struct Case {
    const char* what;
    int ask;
    std::vector<std::string> news;
    size_t before;  // the index in `without` of the screen the news comes before
  } cases[] = {
      {"at the first main menu", 1, {kAborted}, 3},
      {"at the category screen", 2, {kCancelled, kAborted}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewsSession s(Shop());
    s.host.News[c.ask] = c.news;
    std::string keys = kWalk;
    keys.insert(c.before, c.news.size(), 'k');  // any key answers each news
    const std::vector<ScreenGrid> with = ScreensAtKeys(s, keys);
    ASSERT_EQ(with.size(), without.size() + c.news.size());
    for (size_t k = 0; k < c.news.size(); ++k) {
      EXPECT_TRUE(ScreenMatches(with[c.before + k], R"(
 1|Printing Failed
 2|Press any key to Continue.
 3|(Print the report again from the main menu.)
 4|)" + c.news[k] + R"(
 5|)" + (c.news[k].size() < 80 ? "‸" : "") + R"(
 6|
25|
)"));
    }
    for (size_t k = 0; k < without.size(); ++k) {
      const size_t at = k < c.before ? k : k + c.news.size();
      EXPECT_TRUE(SameScreen(with[at], without[k])) << "screen " << k;
    }
    EXPECT_EQ(s.host.Bells, plain.host.Bells + static_cast<int>(c.news.size()));
  }
}

}  // namespace
}  // namespace quorven
