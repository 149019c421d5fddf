// The shop reader's walk as a listener hears it: what it tells, in order, and
// what it does not tell because it only follows from a problem already told.
#include "catalogue/read_shop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/shop_folder.h"
#include "console/failure.h"

namespace quorven {
namespace {

using testing::ShopFolder;

class Heard : public ShopListener {
 public:
  void LoadingCategory(int category) override { Told.push_back("loading " + std::to_string(category)); }
  void Problem(const Failure& problem, int named_on) override {
    std::string told = problem.File + ":" + std::to_string(problem.Line) + ": " + problem.Reason;
    if (named_on > 0) told += " (named on " + std::to_string(named_on) + ")";
    Told.push_back(told);
  }

  std::vector<std::string> Told;
};

TEST(ReadShop, AnUnreadableNameOrLineIsSkippedNotTakenAsEmpty) {
  ShopFolder shop;
  // The quoted name runs over two short lines to 302 characters.
  shop.WriteLines("QUORVEN.CFG", {"COLOUR=10", "ACCENT=14", "x", "\"" + std::string(200, 'q'),
                                  std::string(100, 'r') + "\"", "A.DAT", "LOST.DAT"});
  shop.WriteLines("A.DAT", {"A", std::string(256, 'x'), "Torch", "", "never offered"});
  Catalogue catalogue;
  Heard heard;
  ReadShop(shop.Path(), catalogue, heard);
  EXPECT_EQ(heard.Told, (std::vector<std::string>{
                            "QUORVEN.CFG:4: field longer than 255 characters",
                            "QUORVEN.CFG:0: file ends before category file name 4",
                            "loading 2",
                            "A.DAT:2: line longer than 255 characters",
                            "A.DAT:3: item line has no \"=\"",
                            "loading 3",
                            "LOST.DAT:0: not found (named on 7)",
                        }));
}

}  // namespace
}  // namespace quorven
