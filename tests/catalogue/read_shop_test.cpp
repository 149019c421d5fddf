// The shop reader's walk as a listener hears it: what it tells, in order, and
// what it does not tell because it only follows from a problem already told.
#include "catalogue/read_shop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/shop_folder.h"
#include "console/failure.h"

namespace quorven {
namespace {

using testing::ShopFolder;

// Each problem as told, its file relative to the shop's folder, and the
// failure's own file when it is another.
class Heard : public ShopListener {
 public:
  explicit Heard(const ShopFolder& shop) : shop_(shop) {}
  void LoadingCategory(int category) override { Told.push_back("loading " + std::to_string(category)); }
  void Problem(const Failure& problem, const quorven::Problem& told) override {
    std::string file = std::filesystem::path(told.File).lexically_relative(shop_.Path()).string();
    std::string heard = file + ":" + std::to_string(told.Line) + ": " + told.Reason;
    if (problem.File != file) heard += " (" + problem.File + ")";
    Told.push_back(heard);
  }

  std::vector<std::string> Told;

 private:
  const ShopFolder& shop_;
};

TEST(ReadShop, AnUnreadableNameOrLineIsSkippedNotTakenAsEmpty) {
  ShopFolder shop;
  // The quoted name runs over two short lines to 302 characters.
  shop.WriteLines("QUORVEN.CFG", {"COLOUR=10", "ACCENT=14", "x", "\"" + std::string(200, 'q'),
                                  std::string(100, 'r') + "\"", "A.DAT", "LOST.DAT"});
  shop.WriteLines("A.DAT", {"A", std::string(256, 'x'), "Torch", "", "never offered"});
  Catalogue catalogue;
  Heard heard(shop);
  ReadShop(shop.Path(), catalogue, heard);
  EXPECT_EQ(heard.Told, (std::vector<std::string>{
                            "QUORVEN.CFG:4: field longer than 255 characters",
                            "QUORVEN.CFG:0: file ends before category file name 4",
                            "loading 2",
                            "A.DAT:2: line longer than 255 characters",
                            "A.DAT:3: item line has no \"=\"",
                            "loading 3",
                            "QUORVEN.CFG:7: LOST.DAT: not found (LOST.DAT)",
                        }));
}

}  // namespace
}  // namespace quorven
