// The finances entry and the coin converter: answers, refusals and the fold.
#include "screens/finances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::HasText;
using testing::RowIs;
using testing::Session;
using testing::ShopSpec;
using testing::Stop;

constexpr int kFore = 3;
constexpr int kAccent = 14;

ShopSpec Colours() {
  ShopSpec shop;
  shop.ForeColor = kFore;
  shop.AccentColor = kAccent;
  return shop;
}

TEST(EnterFinances, DrawsItsLabelsAndReadsAtColumn35) {
  Session s(Colours());
  EXPECT_EQ(s.Drive(EnterFinances, "").How, Stop::OutOfKeys);
  const Console& screen = s.Screen();
  EXPECT_TRUE(HasText(screen, 8, 25, "Please Enter Present Finances", kFore, 0));
  EXPECT_TRUE(HasText(screen, 9, 25, "Press 0 for AD&D Converter   ", kFore, 0));
  EXPECT_TRUE(HasText(screen, 11, 25, "FINANCES:", kFore, 0));
  EXPECT_EQ(screen.CursorRow(), 11);
  EXPECT_EQ(screen.CursorColumn(), 35);
  EXPECT_EQ(screen.TextColor(), kAccent);
}

TEST(EnterFinances, APositiveAmountIsKeptAsRead) {
  struct Case {
    const char* Typed;
    float Funds;
  };
  for (Case c : {Case{"12,5", 12.0f}, Case{"2.5", 2.5f}, Case{"  7 gold", 7.0f}, Case{"1e38", 1e38f}}) {
    Session s(Colours());
    EXPECT_EQ(s.Drive(EnterFinances, std::string(c.Typed) + "\r").How, Stop::Returned) << c.Typed;
    EXPECT_EQ(s.run.Funds, c.Funds) << c.Typed;
    EXPECT_FALSE(s.run.ConverterUsed) << c.Typed;
    EXPECT_EQ(s.host.Bells, 0) << c.Typed;
    EXPECT_TRUE(HasText(s.Screen(), 11, 35, c.Typed, kAccent, 0)) << c.Typed;
    EXPECT_TRUE(RowIs(s.Screen(), 13, "")) << c.Typed;  // no converter
  }
}

TEST(EnterFinances, ZeroAndAnythingThatReadsAsZeroOpenTheConverter) {
  for (const char* typed : {"0", "abc", "", "-0", "0.0"}) {
    Session s(Colours());
    EXPECT_EQ(s.Drive(EnterFinances, std::string(typed) + "\r").How, Stop::OutOfKeys) << typed;
    EXPECT_TRUE(HasText(s.Screen(), 12, 1, std::string(79, '\xC4'), kFore, 0)) << typed;
    EXPECT_TRUE(HasText(s.Screen(), 13, 25, "AD&D Gold Piece Converter", kFore, 0)) << typed;
    EXPECT_EQ(s.host.Bells, 0) << typed;
  }
}

TEST(EnterFinances, NegativeOrHugeAmountsAreRefusedAndReadAgain) {
  for (const char* typed : {"-3", "-0.01", "1e39", "-1e39", "1e99999"}) {
    Session s(Colours());
    bool seen = false;
    s.host.DuringPause = [&] { seen = HasText(s.Screen(), 23, 35, "INVALID", kAccent, 0); };
    EXPECT_EQ(s.Drive(EnterFinances, std::string(typed) + "\r").How, Stop::OutOfKeys) << typed;
    EXPECT_TRUE(seen) << typed;
    EXPECT_EQ(s.host.Bells, 1) << typed;
    ASSERT_EQ(s.host.Pauses.size(), 1u) << typed;
    EXPECT_EQ(s.host.Pauses[0], PauseLength::Short);
    EXPECT_TRUE(RowIs(s.Screen(), 23, "")) << typed;
    EXPECT_TRUE(RowIs(s.Screen(), 11, std::string(24, ' ') + "FINANCES:")) << typed;  // the answer wiped
    EXPECT_EQ(s.Screen().CursorRow(), 11);
    EXPECT_EQ(s.Screen().CursorColumn(), 35);
  }
  // The next answer is taken as any first one is.
  Session s(Colours());
  EXPECT_EQ(s.Drive(EnterFinances, "-1\r4.25\r").How, Stop::Returned);
  EXPECT_EQ(s.run.Funds, 4.25f);
  EXPECT_FALSE(s.run.ConverterUsed);
  EXPECT_TRUE(HasText(s.Screen(), 11, 25, "FINANCES: 4.25"));
  EXPECT_TRUE(HasText(s.Screen(), 11, 35, "4.25", kAccent));
}

// The keys to answer the converter, one count per coin.
std::string Counts(std::initializer_list<const char*> counts) {
  std::string keys = "0\r";
  for (const char* c : counts) keys += std::string(c) + "\r";
  return keys;
}

TEST(RunCoinConverter, FoldsTheCoinsInTheirOrderInExtendedPrecision) {
  struct Case {
    std::initializer_list<const char*> Counts;
    float Funds;
  };
  for (const Case& c : {
           Case{{"1", "2", "3", "4", "5"}, 8.72499943f},
           Case{{"0", "0", "0", "0", "0"}, 0.0f},
           Case{{"1.5", "", "", "", ""}, 7.5f},
           Case{{"", "", "", "", "1"}, 0.005f},
           Case{{"x", "3 gold", "1", "", "200"}, 4.5f},
       }) {
    Session s(Colours());
    EXPECT_EQ(s.Drive(EnterFinances, Counts(c.Counts)).How, Stop::Returned);
    EXPECT_EQ(s.run.Funds, c.Funds);
    EXPECT_TRUE(s.run.ConverterUsed);
    EXPECT_EQ(s.host.Bells, 0);
    EXPECT_EQ(s.Screen().TextColor(), kAccent);
  }
}

TEST(RunCoinConverter, EachPromptCoversTheOneBeforeAndItsCount) {
  struct Coin {
    const char* Prompt;
    int Column;
  };
  const Coin coins[] = {
      {"Enter Amount of Platinum Pieces:", 58},        {"Enter Amount of Gold Pieces:            ", 54},
      {"Enter Amount of Electrum Pieces:       ", 59}, {"Enter Amount of Silver Pieces:         ", 57},
      {"Enter Amount of Copper Pieces:         ", 57},
  };
  for (int i = 0; i < 5; ++i) {
    Session s(Colours());
    std::string keys = "0\r";
    for (int j = 0; j < i; ++j) keys += "77777\r";
    EXPECT_EQ(s.Drive(EnterFinances, keys).How, Stop::OutOfKeys);
    EXPECT_TRUE(RowIs(s.Screen(), 15, std::string(24, ' ') + coins[i].Prompt)) << i;
    EXPECT_TRUE(HasText(s.Screen(), 15, 25, coins[i].Prompt, kFore, 0)) << i;
    EXPECT_EQ(s.Screen().CursorRow(), 15);
    EXPECT_EQ(s.Screen().CursorColumn(), coins[i].Column) << i;
    EXPECT_EQ(s.Screen().TextColor(), kAccent);
  }
}

TEST(RunCoinConverter, ANegativeSilverCountIsRefusedAndAskedAgainInPlace) {
  Session s(Colours());
  bool seen = false;
  s.host.DuringPause = [&] { seen = HasText(s.Screen(), 23, 35, "INVALID", kAccent, 0); };
  EXPECT_EQ(s.Drive(EnterFinances, Counts({"1", "2", "3", "-3"})).How, Stop::OutOfKeys);
  EXPECT_TRUE(seen);
  EXPECT_EQ(s.host.Bells, 1);
  EXPECT_TRUE(RowIs(s.Screen(), 23, ""));
  EXPECT_TRUE(RowIs(s.Screen(), 11, std::string(24, ' ') + "FINANCES:"));  // the 0 wiped
  // The refused count stays until typed over; the prompt is not written again.
  EXPECT_TRUE(HasText(s.Screen(), 15, 25, "Enter Amount of Silver Pieces:  -3"));
  EXPECT_TRUE(HasText(s.Screen(), 15, 57, "-3", kAccent));
  EXPECT_EQ(s.Screen().CursorRow(), 15);
  EXPECT_EQ(s.Screen().CursorColumn(), 57);
  EXPECT_EQ(s.run.Funds, 8.5f);  // the counts before stay folded

  Session again(Colours());
  EXPECT_EQ(again.Drive(EnterFinances, Counts({"1", "2", "3", "-3", "4", "5"})).How, Stop::Returned);
  EXPECT_EQ(again.run.Funds, 8.72499943f);
  EXPECT_TRUE(again.run.ConverterUsed);
}

TEST(RunCoinConverter, ACountOrTotalBeyondSinglePrecisionIsRefused) {
  // 1e38 platinum would be 5e38 gold pieces; 3e38 and 1e38 gold pieces overflow together.
  Session s(Colours());
  EXPECT_EQ(s.Drive(EnterFinances, Counts({"1e38", "1e39", "6e37", "1e38"})).How, Stop::OutOfKeys);
  EXPECT_EQ(s.host.Bells, 3);
  EXPECT_EQ(s.run.Funds, 3e38f);  // platinum taken, the gold count still asked for
  EXPECT_EQ(s.Screen().CursorColumn(), 54);

  Session done(Colours());
  EXPECT_EQ(done.Drive(EnterFinances, Counts({"6e37", "1e38", "1e37", "", "", ""})).How, Stop::Returned);
  EXPECT_EQ(done.host.Bells, 1);
  EXPECT_EQ(done.run.Funds, 3.1e38f);
}

}  // namespace
}  // namespace quorven
