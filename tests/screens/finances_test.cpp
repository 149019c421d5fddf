// The finances entry and the coin converter: answers, refusals and the fold.
#include "screens/finances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/console_grid.h"
#include "support/session.h"
#include "support/shop_colours.h"

namespace quorven {
namespace {

using testing::ColouredShop;
using testing::GridOf;
using testing::kShopAccent;
using testing::kShopLooks;
using testing::ScreenMatches;
using testing::Session;
using testing::Stop;

// An empty key script stops the drive at the first read, so the grid shows the screen exactly as
// the prompt leaves it. The label starts at column 25 and is nine characters long, so with one
// blank after it the cursor waits at column 35.
TEST(EnterFinances, DrawsItsLabelsAndReadsAtColumn35) {
  Session s(ColouredShop());
  EXPECT_EQ(s.Drive(EnterFinances, "").How, Stop::OutOfKeys);
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
 1|
 2|
 3|
 4|
 5|
 6|
 7|
 8|                        {f:Please Enter Present Finances}
 9|                        {f:Press 0 for AD&D Converter   }
10|
11|                        {f:FINANCES:} ‸
12|
13|
14|
15|
16|
17|
18|
19|
20|
21|
22|
23|
24|
25|
)",
                            kShopLooks));
  // The labels are drawn in the other colour, so the accent must be set before the read for the
  // typed amount to echo in it.
  EXPECT_EQ(s.Screen().TextColor(), kShopAccent);
}

// The amount is the leading number of the answer: blanks in front are skipped and reading stops at
// the first character that does not fit, so "12,5" gives 12 and "  7 gold" gives 7. 1e38 is still
// below the single precision limit of about 3.4e38.
TEST(EnterFinances, APositiveAmountIsKeptAsRead) {
  struct Case {
    const char* Typed;
    float Funds;
    const char* Screen;  // the answer as typed, and no converter
  };
  // Rows 12 and 13 are listed blank because the converter would draw its rule and heading there.
  for (Case c : {Case{"12,5", 12.0f, R"(
11|                        {f:FINANCES:} {a:12,5}
12|
13|
)"},
                 Case{"2.5", 2.5f, R"(
11|                        {f:FINANCES:} {a:2.5}
12|
13|
)"},
                 Case{"  7 gold", 7.0f, R"(
11|                        {f:FINANCES:} {a:  7 gold}
12|
13|
)"},
                 Case{"1e38", 1e38f, R"(
11|                        {f:FINANCES:} {a:1e38}
12|
13|
)"}}) {
    Session s(ColouredShop());
    EXPECT_EQ(s.Drive(EnterFinances, std::string(c.Typed) + "\r").How, Stop::Returned) << c.Typed;
    // An exact comparison holds here because each expected value is the float nearest to the
    // number typed, with no arithmetic in between.
    EXPECT_EQ(s.run.Funds, c.Funds) << c.Typed;
    EXPECT_FALSE(s.run.ConverterUsed) << c.Typed;
    EXPECT_EQ(s.host.Bells, 0) << c.Typed;
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), c.Screen, kShopLooks)) << c.Typed;
  }
}

// An answer without a leading number reads as 0, and so does a bare Enter. "-0" compares equal to
// zero, so it must land here and not among the refused negative amounts.
TEST(EnterFinances, ZeroAndAnythingThatReadsAsZeroOpenTheConverter) {
  for (const char* typed : {"0", "abc", "", "-0", "0.0"}) {
    Session s(ColouredShop());
    // The zero answer is used up and the converter then waits for its first count, so running out
    // of keys is the expected end.
    EXPECT_EQ(s.Drive(EnterFinances, std::string(typed) + "\r").How, Stop::OutOfKeys) << typed;
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
12|{f:───────────────────────────────────────────────────────────────────────────────}
13|                        {f:AD&D Gold Piece Converter}
)",
                              kShopLooks))
        << typed;
    EXPECT_EQ(s.host.Bells, 0) << typed;
  }
}

// "-0.01" shows that a small negative amount is not rounded to zero first. "1e39" lies beyond
// single precision and "1e99999" beyond double precision as well, so the overflow has to be caught
// at both sizes.
TEST(EnterFinances, NegativeOrHugeAmountsAreRefusedAndReadAgain) {
  for (const char* typed : {"-3", "-0.01", "1e39", "-1e39", "1e99999"}) {
    Session s(ColouredShop());
    bool seen = false;
    // The message stands on the screen during the pause and is wiped afterwards, so it has to be
    // checked from inside the hook; the flag proves that the hook ran at all.
    s.host.DuringPause = [&] {
      seen = true;
      EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
23|                                  {a:INVALID}
)",
                                kShopLooks));
    };
    EXPECT_EQ(s.Drive(EnterFinances, std::string(typed) + "\r").How, Stop::OutOfKeys) << typed;
    EXPECT_TRUE(seen) << typed;
    EXPECT_EQ(s.host.Bells, 1) << typed;
    // This has to be an assertion that stops the test, since the next line reads the first
    // element.
    ASSERT_EQ(s.host.Pauses.size(), 1u) << typed;
    EXPECT_EQ(s.host.Pauses[0], PauseLength::Short);
    // The answer wiped, the message gone.
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
11|                        {f:FINANCES:} ‸{a:            }
12|
13|
14|
15|
16|
17|
18|
19|
20|
21|
22|
23|                                  {a:       }
)",
                              kShopLooks))
        << typed;
  }
  // The next answer is taken as any first one is.
  Session s(ColouredShop());
  // The refused -1 leaves nothing behind: Funds comes from the second answer alone. In the grid
  // below, the four characters of 4.25 stand in the twelve cells that were blanked after the
  // refusal.
  EXPECT_EQ(s.Drive(EnterFinances, "-1\r4.25\r").How, Stop::Returned);
  EXPECT_EQ(s.run.Funds, 4.25f);
  EXPECT_FALSE(s.run.ConverterUsed);
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
11|                        {f:FINANCES:} {a:4.25        }
)",
                            kShopLooks));
}

// The keys to answer the converter, one count per coin.
std::string Counts(std::initializer_list<const char*> counts) {
  // The leading zero answers the finances prompt and opens the converter, so the counts {"1", "2"}
  // become the keys 0, 1 and 2, each followed by Enter.
  std::string keys = "0\r";
  for (const char* c : counts) keys += std::string(c) + "\r";
  return keys;
}

// No edition is set here, and the expected totals are those of the first edition, which is
// therefore what a fresh session uses.
TEST(RunCoinConverter, FoldsTheCoinsInTheirOrderInExtendedPrecision) {
  struct Case {
    std::initializer_list<const char*> Counts;
    float Funds;
  };
  // The first case pins the rounding after each coin. 5 + 2 + 1.5 gives 8.5, adding 4/20 rounds to
  // 8.69999981 in single precision, and adding 5/200 then gives 8.72499943. Summing everything
  // first and rounding once would give the next float up, 8.72500038. The last case shows that "x"
  // and an empty count add nothing: 3 + 0.5 + 200/200 = 4.5.
  for (const Case& c : {
           Case{{"1", "2", "3", "4", "5"}, 8.72499943f},
           Case{{"0", "0", "0", "0", "0"}, 0.0f},
           Case{{"1.5", "", "", "", ""}, 7.5f},
           Case{{"", "", "", "", "1"}, 0.005f},
           Case{{"x", "3 gold", "1", "", "200"}, 4.5f},
       }) {
    Session s(ColouredShop());
    EXPECT_EQ(s.Drive(EnterFinances, Counts(c.Counts)).How, Stop::Returned);
    EXPECT_EQ(s.run.Funds, c.Funds);
    // The flag records that the converter ran, whatever the total, so it is set even for the case
    // where all counts are zero.
    EXPECT_TRUE(s.run.ConverterUsed);
    EXPECT_EQ(s.host.Bells, 0);
    EXPECT_EQ(s.Screen().TextColor(), kShopAccent);
  }
}

// Platinum 5, gold 1, electrum 1/2 in both editions; silver 1/20 and copper
// 1/200 in the first, 1/10 and 1/100 in the second.
TEST(RunCoinConverter, CountsSilverAndCopperByTheEdition) {
  struct Case {
    std::initializer_list<const char*> Counts;
    float First, Second;
  };
  // In the first case 3 gold and 1 electrum make 3.5. The first edition adds 5/20 and 25/200 for
  // 3.875, the second 5/10 and 25/100 for 4.25.
  for (const Case& c : {
           Case{{"0", "3", "1", "5", "25"}, 3.875f, 4.25f},
           Case{{"", "", "", "100", ""}, 5.0f, 10.0f},
           Case{{"", "", "", "", "1000"}, 5.0f, 10.0f},
           Case{{"2", "", "", "3", ""}, 10.15f, 10.3f},
           Case{{"1", "2", "3", "4", "5"}, 8.72499943f, 8.95f},
       }) {
    for (CoinEdition edition : {CoinEdition::First, CoinEdition::Second}) {
      Session s(ColouredShop());
      // The edition has to be set before the drive, because the fold runs inside it.
      s.run.Options.Coins = edition;
      EXPECT_EQ(s.Drive(EnterFinances, Counts(c.Counts)).How, Stop::Returned);
      EXPECT_EQ(s.run.Funds, edition == CoinEdition::First ? c.First : c.Second);
      EXPECT_TRUE(s.run.ConverterUsed);
    }
  }
}

// The prompts differ in length, so each later one is padded with blanks to column 64. Without the
// padding, digits of the previous count would stay visible behind a shorter prompt: after
// platinum, 77777 stands in columns 58 to 62, while the gold prompt's text ends at column 52.
TEST(RunCoinConverter, EachPromptCoversTheOneBeforeAndItsCount) {
  // Row 15 as each coin is asked for, the cursor where its count goes.
  const char* const prompts[] = {R"(
15|                        {f:Enter Amount of Platinum Pieces:} ‸
)",
                                 R"(
15|                        {f:Enter Amount of Gold Pieces: ‸           }
)",
                                 R"(
15|                        {f:Enter Amount of Electrum Pieces:  ‸      }
)",
                                 R"(
15|                        {f:Enter Amount of Silver Pieces:  ‸        }
)",
                                 R"(
15|                        {f:Enter Amount of Copper Pieces:  ‸        }
)"};
  for (int i = 0; i < 5; ++i) {
    Session s(ColouredShop());
    std::string keys = "0\r";
    // Answering i coins brings up prompt i; the five digits give the padding something to cover.
    for (int j = 0; j < i; ++j) keys += "77777\r";
    EXPECT_EQ(s.Drive(EnterFinances, keys).How, Stop::OutOfKeys);
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), prompts[i], kShopLooks)) << i;
    EXPECT_EQ(s.Screen().TextColor(), kShopAccent);
  }
}

TEST(RunCoinConverter, ANegativeSilverCountIsRefusedAndAskedAgainInPlace) {
  Session s(ColouredShop());
  bool seen = false;
  s.host.DuringPause = [&] {
    seen = true;
    EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
23|                                  {a:INVALID}
)",
                              kShopLooks));
  };
  // The first three counts fold to 5 + 2 + 1.5 = 8.5 before -12 is refused, which is the total
  // checked further down. The keys end with the refusal, so the drive stops at the repeated silver
  // read.
  EXPECT_EQ(s.Drive(EnterFinances, Counts({"1", "2", "3", "-12"})).How, Stop::OutOfKeys);
  EXPECT_TRUE(seen);
  EXPECT_EQ(s.host.Bells, 1);
  // The 0 wiped, the message gone, the refused count blanked to column 64; the
  // prompt is not written again.
  EXPECT_TRUE(ScreenMatches(GridOf(s.Screen()), R"(
11|                        {f:FINANCES:} {a:            }
12|{f:───────────────────────────────────────────────────────────────────────────────}
13|                        {f:AD&D Gold Piece Converter}
14|
15|                        {f:Enter Amount of Silver Pieces:  }‸{a:        }
16|
17|
18|
19|
20|
21|
22|
23|                                  {a:       }
)",
                            kShopLooks));
  EXPECT_EQ(s.run.Funds, 8.5f);  // the counts before stay folded

  // What is typed next shows alone: 3, not 3 in front of what was left of -12.
  Session typing(ColouredShop());
  // The trailing 3 has no Enter, so the grid catches it while it is still being typed.
  typing.Drive(EnterFinances, Counts({"1", "2", "3", "-12"}) + "3");
  EXPECT_TRUE(ScreenMatches(GridOf(typing.Screen()), R"(
15|                        {f:Enter Amount of Silver Pieces:  }{a:3}‸{a:       }
)",
                            kShopLooks));

  Session again(ColouredShop());
  // The refused -3 adds nothing and uses up no coin: 4 is taken as silver and 5 as copper, and the
  // total equals that of an input without the refusal.
  EXPECT_EQ(again.Drive(EnterFinances, Counts({"1", "2", "3", "-3", "4", "5"})).How, Stop::Returned);
  EXPECT_EQ(again.run.Funds, 8.72499943f);
  EXPECT_TRUE(again.run.ConverterUsed);
}

TEST(RunCoinConverter, ACountOrTotalBeyondSinglePrecisionIsRefused) {
  // 1e38 platinum would be 5e38 gold pieces; 3e38 and 1e38 gold pieces overflow together.
  Session s(ColouredShop());
  // Three refusals in four answers: 1e38 platinum fails once multiplied by 5, 1e39 fails as a
  // count, 6e37 platinum is taken as 3e38, and 1e38 gold fails because the total would pass the
  // limit of about 3.4e38.
  EXPECT_EQ(s.Drive(EnterFinances, Counts({"1e38", "1e39", "6e37", "1e38"})).How, Stop::OutOfKeys);
  EXPECT_EQ(s.host.Bells, 3);
  EXPECT_EQ(s.run.Funds, 3e38f);  // platinum taken, the gold count still asked for
  // Column 54 is where the gold count goes, which shows that the converter has not moved on to
  // electrum.
  EXPECT_EQ(s.Screen().CursorColumn(), 54);

  Session done(ColouredShop());
  // Six answers serve five coins because 1e38 gold is refused once. The 1e37 that replaces it
  // still fits, giving 3.1e38.
  EXPECT_EQ(done.Drive(EnterFinances, Counts({"6e37", "1e38", "1e37", "", "", ""})).How, Stop::Returned);
  EXPECT_EQ(done.host.Bells, 1);
  EXPECT_EQ(done.run.Funds, 3.1e38f);
}

}  // namespace
}  // namespace quorven
