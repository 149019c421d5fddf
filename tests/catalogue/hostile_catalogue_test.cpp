// A shop whose files hold control codes, escape sequences, tabs and bytes 128-255
// in titles, names and prices: loaded unchanged, drawn as the raw bytes in the
// cells, and handed to the printer as those bytes, for the host to encode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/shop_folder.h"
#include "console/failure.h"
#include "frame/load_catalogue.h"
#include "report/purchases_report.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::HasText;
using testing::Stop;

constexpr int kFore = 10;
constexpr int kAccent = 14;

// The category title and item lines; no CR, LF or Ctrl-Z, which end lines and files.
const std::string kTitle = "\x1b[2J\x07Odd\tgoods\xe9\x7f\x9b";
const std::vector<std::string> kItems = {
    "\x1b[2JClear=1",
    std::string("Bell\x07\x08\x0c\x00", 8) + "=2",
    "Tab\tname=\t3",
    "\x80\x9b\xff\xc4\xcd=4\x1b[H",
    "Osc\x1b]0;pwned\x07=5^\x1b[31m note",
};
// The names as they stand before "=", and the price texts after it.
const std::vector<std::string> kNames = {"\x1b[2JClear", std::string("Bell\x07\x08\x0c\x00", 8), "Tab\tname",
                                         "\x80\x9b\xff\xc4\xcd", "Osc\x1b]0;pwned\x07"};
const std::vector<std::string> kPrices = {"1", "2", "\t3", "4\x1b[H", "5"};

class HostileCatalogueTest : public ::testing::Test {
 protected:
  HostileCatalogueTest() {
    folder_.WriteLines("QUORVEN.CFG", {"COLOUR=10", "ACCENT=14", "FILES", "HOSTILE.DAT"});
    std::vector<std::string> lines = {kTitle};
    lines.insert(lines.end(), kItems.begin(), kItems.end());
    folder_.WriteLines("HOSTILE.DAT", lines);
    session_.run.ShopFolder = folder_.Path();
    LoadCatalogue(session_.run);
  }

  const Console& screen() const { return session_.Screen(); }

  testing::ShopFolder folder_;
  testing::Session session_;
};

TEST_F(HostileCatalogueTest, LoadsEveryByteUnchanged) {
  const Catalogue& shop = session_.run.Catalogue;
  ASSERT_EQ(shop.CategoryCount, 1);
  EXPECT_EQ(shop.CategoryNames[1], kTitle);
  for (size_t j = 0; j < kItems.size(); ++j) EXPECT_EQ(shop.Item(1, static_cast<int>(j) + 1), kItems[j]) << j;
  EXPECT_TRUE(shop.Item(1, 6).empty());
}

TEST_F(HostileCatalogueTest, CellsHoldTheRawBytesAndTheFrameStaysInPlace) {
  // Title, finances, category 1; the category screen then waits for an answer.
  ASSERT_EQ(session_.Play("x100\r1\r").How, Stop::OutOfKeys);
  EXPECT_TRUE(HasText(screen(), 1, 2, "MENU:", kFore));
  EXPECT_TRUE(HasText(screen(), 1, 8, kTitle, kAccent));
  for (int row : {2, 22}) EXPECT_TRUE(HasText(screen(), row, 1, std::string(79, '\xC4'), kFore));
  for (size_t k = 0; k < kNames.size(); ++k) {
    SCOPED_TRACE(k + 1);
    int row = static_cast<int>(k) + 3;
    std::string field = kNames[k];
    field.resize(24, ' ');
    EXPECT_TRUE(HasText(screen(), row, 5, " " + std::to_string(k + 1) + " - ", kFore));
    EXPECT_TRUE(HasText(screen(), row, 10, field, kAccent));
    EXPECT_TRUE(HasText(screen(), row, 34, kPrices[k], kFore));
    EXPECT_TRUE(HasText(screen(), row, 34 + static_cast<int>(kPrices[k].size()), "  "))
        << "nothing after the price text";
  }
  EXPECT_TRUE(HasText(screen(), 8, 1, std::string(80, ' ')));
  EXPECT_TRUE(HasText(screen(), 25, 1, " <Q>uit Program  <D>isplay Purchases  <R>eturn Item  <ENTER> Previous Menu"));
  EXPECT_TRUE(HasText(screen(), 23, 32, "INPUT SELECTION:", kFore));
  EXPECT_EQ(screen().CursorRow(), 23);
  EXPECT_EQ(screen().CursorColumn(), 49);
}

TEST_F(HostileCatalogueTest, PricesBehindTabsAndEscapesCostTheirLeadingNumber) {
  // Buys one of each item: 1 + 2 + 3 + 4 + 5 = 15 from 100.
  ASSERT_EQ(session_.Play("x100\r1\r1\r1\r2\r1\r3\r1\r4\r1\r5\r1\r").How, Stop::OutOfKeys);
  EXPECT_EQ(session_.run.Funds, 85.0f);
  ASSERT_EQ(session_.run.PurchaseList.Records.size(), kNames.size());
  for (size_t k = 0; k < kNames.size(); ++k) EXPECT_EQ(session_.run.PurchaseList.Records[k].Name, kNames[k]);
}

TEST_F(HostileCatalogueTest, PrintedReportHoldsTheBytesAsLoaded) {
  // Buys items 1, 2 and 4, goes back to the main menu and prints.
  ASSERT_EQ(session_.Play("x100\r1\r1\r1\r2\r1\r4\r1\r\r\r2\r").How, Stop::OutOfKeys);
  ASSERT_EQ(session_.host.PrintJobs.size(), 1u);
  // The job's lines hold the title and the names byte for byte, as the screen
  // does; the host turns each byte into its glyph as it hands the job over.
  const std::vector<std::string>& lines = session_.host.PrintJobs[0];
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has(kTitle));
  for (int k : {0, 1, 3}) EXPECT_TRUE(has(" 1  " + kNames[k])) << k;
  EXPECT_TRUE(has("MONEY:  93 "));
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u);
}

// Loads the shop in a thread of its own, so that a load that blocks fails the
// test instead of hanging it; gives the failure thrown, if any.
std::optional<Failure> LoadWithin(const std::filesystem::path& folder, std::chrono::seconds limit, bool& finished) {
  auto result = std::make_shared<std::promise<std::optional<Failure>>>();
  std::future<std::optional<Failure>> answer = result->get_future();
  std::thread([folder, result] {
    testing::FakeHost host;
    Run run(host);
    run.ShopFolder = folder;
    try {
      LoadCatalogue(run);
      result->set_value(std::nullopt);
    } catch (const Failure& failure) {
      result->set_value(failure);
    } catch (...) {
      result->set_exception(std::current_exception());
    }
  }).detach();
  finished = answer.wait_for(limit) == std::future_status::ready;
  return finished ? answer.get() : std::nullopt;
}

// A device or a pipe named as a shop file is refused at once: /dev/zero was read
// until memory ran out, and a pipe without a writer blocked the start for ever.
TEST(HostileShopFiles, DevicesAndPipesAreRefusedNotRead) {
  struct Case {
    const char* Config;  // the bytes of QUORVEN.CFG, or nullptr for a pipe in its place
    const char* Pipe;    // a pipe to make in the folder, or nullptr
    const char* File;    // the file the failure names
  } cases[] = {
      {"COLOUR=10\r\nACCENT=14\r\nx\r\n/dev/zero\r\n", nullptr, "/dev/zero"},
      {"COLOUR=10\r\nACCENT=14\r\nx\r\nPIPE.DAT\r\n", "PIPE.DAT", "PIPE.DAT"},
      {nullptr, "QUORVEN.CFG", "QUORVEN.CFG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    testing::ShopFolder folder;
    if (c.Config) folder.Write("QUORVEN.CFG", c.Config);
    if (c.Pipe) {
      ASSERT_EQ(mkfifo((folder.Path() / c.Pipe).c_str(), 0600), 0);
    }
    bool finished = false;
    std::optional<Failure> failure = LoadWithin(folder.Path(), std::chrono::seconds(10), finished);
    ASSERT_TRUE(finished) << "loading blocked";
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Kind, FailureKind::DeviceIo);
    EXPECT_EQ(failure->File, c.File);
    EXPECT_EQ(failure->Reason, "not a regular file");
  }
}

}  // namespace
}  // namespace quorven
