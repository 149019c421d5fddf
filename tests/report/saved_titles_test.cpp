// The report's sections for purchases a purse brought under titles the shop no
// longer gives them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "report/purchases_report.h"
#include "support/session.h"

namespace quorven {
namespace {

using testing::MakeCatalogue;
using testing::ShopSpec;

using Sections = std::vector<std::pair<std::string, std::vector<std::string>>>;

Sections Shown(const std::vector<ReportSection>& sections) {
  Sections shown;
  for (const ReportSection& section : sections) shown.emplace_back(section.Title, section.ItemLines);
  return shown;
}

TEST(ReportSections, SavedTitlesFollowTheShopsOwnGroupedInTheOrderTheyFirstCome) {
  ShopSpec shop;
  shop.Categories = {{"Weapons", {}}, {"Armour", {}}};
  PurchaseList list;
  list.Records = {
      {1, "Mace", 0, "Arms"},  {2, "Shield", 2},         {1, "Helm", 2, "Kit"}, {3, "Dagger", 1},
      {1, "Sling", 0, "Arms"}, {1, "Axe", 0, "Weapons"}, {4, "Cloak", 7}};  // a number that names no category, no saved
                                                                            // title: left out
  EXPECT_EQ(Shown(ReportSections(MakeCatalogue(shop), list)), (Sections{{"Weapons", {" 3  Dagger"}},
                                                                        {"Armour", {" 2  Shield"}},
                                                                        {"Arms", {" 1  Mace", " 1  Sling"}},
                                                                        {"Kit", {" 1  Helm"}},
                                                                        {"Weapons", {" 1  Axe"}}}));
}

}  // namespace
}  // namespace quorven
