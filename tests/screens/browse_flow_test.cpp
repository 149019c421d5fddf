// Whole runs from the title screen: finances, the main menu, a category, back, quit.
#include <gtest/gtest.h>

#include <string>

#include "support/screen_check.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::HasText;
using testing::Outcome;
using testing::Session;
using testing::ShopSpec;
using testing::Stop;

ShopSpec Shop() {
  ShopSpec shop;
  shop.ForeColor = 14;
  shop.AccentColor = 11;
  shop.Categories = {{"Arms", {"Dagger=2", "Sling=.5"}}, {"Provisions", {"Rations=5", "Wine=1^per skin"}}};
  return shop;
}

bool OnFarewell(const Session& s) { return HasText(s.Screen(), 3, 1, "Thank You for Using QUORVEN!"); }

TEST(BrowseFlow, QuitAtTheFirstMainMenuEndsTheRunAfterTheFarewell) {
  Session s(Shop());
  Outcome end = s.Play(" 5\rq\r");
  EXPECT_EQ(end.How, Stop::Ended);
  EXPECT_EQ(end.ExitStatus, 0);
  EXPECT_TRUE(OnFarewell(s));
  EXPECT_EQ(s.host.KeysLeft(), 0u);
}

TEST(BrowseFlow, QuitOnACategoryScreenEndsTheRunThere) {
  Session s(Shop());
  Outcome end = s.Play(" 5\r2\rQ\rleft over");
  EXPECT_EQ(end.How, Stop::Ended);
  EXPECT_EQ(end.ExitStatus, 0);
  EXPECT_TRUE(OnFarewell(s));
  EXPECT_EQ(s.host.KeysLeft(), 9u);  // nothing read after the quit
}

TEST(BrowseFlow, AWalkThroughTheShopAndBack) {
  Session s(Shop());
  int seen = 0;
  s.host.BeforeKey = [&] {
    const Console& screen = s.Screen();
    switch (s.host.KeysLeft()) {
      case 9:  // the main menu's first answer, after the converter
        EXPECT_TRUE(HasText(screen, 1, 36, "MAIN MENU", 14, 0));
        EXPECT_TRUE(HasText(screen, 3, 15, "Arms", 11, 0));
        EXPECT_TRUE(HasText(screen, 5, 15, "Provisions", 11, 0));
        EXPECT_TRUE(s.run.ConverterUsed);
        ++seen;
        break;
      case 7:  // the category screen of Provisions
        EXPECT_TRUE(HasText(screen, 1, 8, "Provisions", 11, 0));
        EXPECT_TRUE(HasText(screen, 1, 47, "1.000     ", 11, 0));
        EXPECT_TRUE(HasText(screen, 4, 5, " 2 - Wine                    1", -1, 0));
        ++seen;
        break;
      case 4:  // back on the main menu, drawn afresh, "R" done with nothing shown
        EXPECT_TRUE(HasText(screen, 1, 36, "MAIN MENU"));
        EXPECT_TRUE(HasText(screen, 3, 1, std::string(80, ' ').replace(9, 9, " 1 - Arms")));
        EXPECT_TRUE(HasText(screen, 23, 1, std::string(15, ' ')));
        ++seen;
        break;
    }
  };
  // Title key; converter with 1 gold; Provisions; leave; "R" on the menu; Arms; "r" there.
  EXPECT_EQ(s.Play("x0\r\r1\r\r\r\r2\r\rr\r1\rr\r").How, Stop::OutOfKeys);
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(s.host.Bells, 0);
  EXPECT_TRUE(HasText(s.Screen(), 1, 8, "Arms"));              // the category chosen last
  EXPECT_TRUE(HasText(s.Screen(), 23, 1, "ITEM RETURN -->"));  // the return dialog runs on a category
}

TEST(BrowseFlow, DisplayOnTheMenuIsNotCarriedIntoTheCategory) {
  Session s(Shop());
  // "D", the screen list and its key, then Arms, then item 1.
  EXPECT_EQ(s.Play(" 5\rd\r1\rx1\r1\r").How, Stop::OutOfKeys);
  EXPECT_TRUE(HasText(s.Screen(), 23, 32, "  NUMBER WANTED:"));
  EXPECT_EQ(s.host.Bells, 0);
}

}  // namespace
}  // namespace quorven
