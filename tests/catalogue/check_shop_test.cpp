// The shop checker: every problem of a shop listed with its file and line, the
// reading carried on after each, and the same verdict as the loader.
#include "catalogue/check_shop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/shop_folder.h"
#include "console/failure.h"
#include "frame/load_catalogue.h"
#include "support/fake_host.h"

namespace quorven {
namespace {

using testing::FakeHost;
using testing::ShopFolder;

std::vector<std::string> ProblemLines(const ShopFolder& shop) {
  std::vector<std::string> lines;
  for (const Problem& problem : CheckShop(shop.Path())) lines.push_back(ProblemLine(problem));
  return lines;
}

std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

TEST(CheckShop, SoundShopHasNoProblems) {
  ShopFolder shop;
  shop.WriteConfig({"WEAPONS.DAT", "armour.dat"});
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2", "Torch=.01^burns one hour", "", "after the end"});
  shop.WriteLines("ARMOUR.DAT", {"Armour"});  // found regardless of case
  EXPECT_EQ(ProblemLines(shop), std::vector<std::string>{});
}

TEST(CheckShop, EveryProblemWithItsFileAndLine) {
  ShopFolder shop;
  shop.WriteLines("QUORVEN.CFG", {"COLOUR=16", "ACCENT=40", "CATEGORY FILES", "WEAPONS.DAT", "", "MISSING.DAT",
                                  "FOLDER.DAT", "GEAR.DAT", std::string(256, 'N')});
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2", "Club", "Sling=1", "Net^x=2", "", "no equals after the end"});
  shop.Write("FOLDER.DAT/inside", "");
  std::vector<std::string> gear = Numbered("Rope=", 51);
  gear.insert(gear.begin(), "Gear");
  gear[10] = "Pole=" + std::string(300, '1');
  shop.WriteLines("GEAR.DAT", gear);
  EXPECT_EQ(ProblemLines(shop), (std::vector<std::string>{
                                    "QUORVEN.CFG:9: line longer than 255 characters",
                                    "QUORVEN.CFG:1: text colour 16 is outside 0 to 15",
                                    "QUORVEN.CFG:2: accent colour 40 is outside 0 to 31",
                                    "WEAPONS.DAT:3: item line has no \"=\"",
                                    "WEAPONS.DAT:5: item line has \"^\" before \"=\"",
                                    "QUORVEN.CFG:5: empty file name",  // when its category is reached
                                    "QUORVEN.CFG:6: MISSING.DAT: not found",
                                    "QUORVEN.CFG:7: FOLDER.DAT: is a directory",
                                    "GEAR.DAT:11: line longer than 255 characters",
                                    "GEAR.DAT:52: more than 50 item lines",
                                }));
}

TEST(CheckShop, ConfigurationMissingOrWithoutCategories) {
  ShopFolder empty;
  EXPECT_EQ(ProblemLines(empty), std::vector<std::string>{"QUORVEN.CFG: not found"});

  ShopFolder header_only;
  header_only.WriteLines("QUORVEN.CFG", {"COLOUR=10", "ACCENT=14", "NO FILES"});
  EXPECT_EQ(ProblemLines(header_only),
            std::vector<std::string>{"QUORVEN.CFG: no category file (needs at least 4 lines)"});

  ShopFolder too_many;
  std::vector<std::string> names = Numbered("CAT", 51);
  too_many.WriteConfig(names);
  for (const std::string& name : names) too_many.WriteLines(name, {name, "Rope=1"});
  EXPECT_EQ(ProblemLines(too_many), std::vector<std::string>{"QUORVEN.CFG:54: more than 50 category files"});
}

TEST(CheckShop, ControlCharactersOfTheFilesAreNotPrinted) {
  EXPECT_EQ(ProblemLine(Problem{"A\x1b[2J.DAT", 3, "item line has no \"=\""}), "A?[2J.DAT:3: item line has no \"=\"");
  EXPECT_EQ(ProblemLine(Problem{"\x9b"
                                "2J\x82.DAT",
                                0, "not found"}),
            "?2J?.DAT: not found");
}

// Whatever the checker calls sound, the program loads; whatever it refuses, the
// loader refuses too, at the first problem the checker lists.
TEST(CheckShop, SameVerdictAsTheLoader) {
  struct Case {
    const char* Name;
    std::function<void(const ShopFolder&)> Write;
  };
  const Case cases[] = {
      {"sound",
       [](const ShopFolder& s) {
         s.WriteConfig({"A.DAT"});
         s.WriteLines("A.DAT", {"A", "X=1"});
       }},
      {"title only, no line end",
       [](const ShopFolder& s) {
         s.WriteConfig({"A.DAT"});
         s.Write("A.DAT", "A");
       }},
      {"empty category file",
       [](const ShopFolder& s) {
         s.WriteConfig({"A.DAT"});
         s.Write("A.DAT", "");
       }},
      {"missing category", [](const ShopFolder& s) { s.WriteConfig({"A.DAT"}); }},
      {"item without =",
       [](const ShopFolder& s) {
         s.WriteConfig({"A.DAT"});
         s.WriteLines("A.DAT", {"A", "X"});
       }},
      {"colour 16",
       [](const ShopFolder& s) {
         s.WriteLines("QUORVEN.CFG", {"COLOUR=16", "ACCENT=14", "-", "A.DAT"});
         s.WriteLines("A.DAT", {"A", "X=1"});
       }},
      {"accent 31 blinks",
       [](const ShopFolder& s) {
         s.WriteLines("QUORVEN.CFG", {"COLOUR=15", "ACCENT=31", "-", "A.DAT"});
         s.WriteLines("A.DAT", {"A", "X=1"});
       }},
      {"empty last name",
       [](const ShopFolder& s) {
         s.WriteConfig({"A.DAT", ""});
         s.WriteLines("A.DAT", {"A", "X=1"});
       }},
      {"Ctrl-Z ends the file",
       [](const ShopFolder& s) {
         s.WriteConfig({"A.DAT"});
         s.Write("A.DAT", "A\r\nX=1\r\n\x1aNo equals\r\n");
       }},
  };
  for (const Case& c : cases) {
    ShopFolder shop;
    c.Write(shop);
    std::vector<Problem> problems = CheckShop(shop.Path());
    FakeHost host;
    quorven::Run run(host);
    run.ShopFolder = shop.Path();
    try {
      LoadCatalogue(run);
      EXPECT_TRUE(problems.empty()) << c.Name << ": " << ProblemLine(problems.front());
    } catch (const Failure& failure) {
      ASSERT_FALSE(problems.empty()) << c.Name << ": the loader refused " << failure.File << ": " << failure.Reason;
      EXPECT_NE(ProblemLine(problems.front()).find(failure.Reason), std::string::npos)
          << c.Name << ": " << ProblemLine(problems.front()) << " / " << failure.Reason;
    }
  }
}

}  // namespace
}  // namespace quorven
