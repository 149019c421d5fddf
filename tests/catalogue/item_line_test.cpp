// Splitting item lines: name, price text after the "0" rule, note.
#include "catalogue/item_line.h"

#include <gtest/gtest.h>

#include "console/number_form.h"

namespace quorven {
namespace {

// Each row gives a line and the three parts expected from it. The name ends at the first "=", the
// note starts after the first "^", and the price is what lies between, so later signs stay as
// text: "Map=1=2" has the price "1=2". A price text holding a "." anywhere gets a "0" in front,
// even where one stands already: "0.5" becomes "00.5" and " .5" becomes "0 .5". Blanks are kept on
// both sides of the "=".
TEST(SplitItemLine, SplitsAtTheFirstEqualsAndTheFirstHat) {
  struct Case {
    const char* line;
    const char* name;
    const char* price;
    const char* note;
  } cases[] = {
      {"Rope=1", "Rope", "1", ""},
      {"Torch=.01^burns one hour", "Torch", "0.01", "burns one hour"},
      {"Oil=1.5", "Oil", "01.5", ""},
      {"Wine=0.5", "Wine", "00.5", ""},
      {"Ale=.5", "Ale", "0.5", ""},
      {"=5", "", "5", ""},
      {"Sack=", "Sack", "", ""},
      {"Sack=^x", "Sack", "", "x"},
      {"Cap=1^", "Cap", "1", ""},
      {"Bag=2^holds 30 lb=heavy^!", "Bag", "2", "holds 30 lb=heavy^!"},
      {"Pole = 1", "Pole ", " 1", ""},
      {"Nail= .5", "Nail", "0 .5", ""},
      {"Arrows, flight (12)=2,5", "Arrows, flight (12)", "2,5", ""},
      {"A very long name that goes on past the field=3", "A very long name that goes on past the field", "3", ""},
      {"Map=1=2", "Map", "1=2", ""},
      {"Net=3.^.", "Net", "03.", "."},
      // Lines that loading refuses when they are offered: still split without fault.
      {"No price", "No price", "", ""},
      {"Odd^x=1", "Odd^x", "", "x=1"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    ItemParts parts = SplitItemLine(c.line);
    EXPECT_EQ(parts.Name, c.name) << c.line;
    EXPECT_EQ(parts.Price, c.price) << c.line;
    EXPECT_EQ(parts.Note, c.note) << c.line;
  }
}

// The added "0" leaves "01.5" worth 1.5, and a blank before the digits is skipped, but in "0 .5"
// the blank follows a digit and cuts the number off at 0. An empty price is worth 0.
TEST(SplitItemLine, ThePricesAreWorthWhatTheirTextSays) {
  EXPECT_EQ(NumberFromText(SplitItemLine("Oil=1.5").Price), 1.5L);
  EXPECT_EQ(NumberFromText(SplitItemLine("Pole = 1").Price), 1);
  EXPECT_EQ(NumberFromText(SplitItemLine("Nail= .5").Price), 0);  // the blank ends the number
  EXPECT_EQ(NumberFromText(SplitItemLine("Sack=^x").Price), 0);
}

// A "^" does not end the name here, and a line without "=" is all name.
TEST(ItemName, IsTheTextBeforeTheFirstEquals) {
  EXPECT_EQ(ItemName("Torch=.01^burns one hour"), "Torch");
  EXPECT_EQ(ItemName("Pole = 1"), "Pole ");
  EXPECT_EQ(ItemName("=5"), "");
  EXPECT_EQ(ItemName("Bag^x=2"), "Bag^x");
  EXPECT_EQ(ItemName("No price"), "No price");
}

}  // namespace
}  // namespace quorven
