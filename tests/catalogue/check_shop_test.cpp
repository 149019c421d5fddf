// The shop checker: every problem of a shop listed with its file and line, the
// reading carried on after each, and the same verdict as the loader.
#include "catalogue/check_shop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/shop_folder.h"
#include "catalogue/text_file.h"
#include "console/failure.h"
#include "frame/load_catalogue.h"
#include "support/fake_host.h"

namespace quorven {
namespace {

using testing::FakeHost;
using testing::ShopFolder;

// The lines the checker lists, each file relative to the shop's folder.
std::vector<std::string> ProblemLines(const ShopFolder& shop) {
  // CheckShop hands back its problems in the order it found them, and that order is kept here, so
  // the tests compare order as well as wording.
  std::vector<std::string> lines;
  for (Problem problem : CheckShop(shop.Path())) {
    // The loop takes a copy of the problem so that File can be rewritten. lexically_relative works
    // on the path's text alone, so it also serves for a file that does not exist, such as a
    // missing QUORVEN.CFG, and the expected strings hold wherever the shop's folder lies.
    problem.File = std::filesystem::path(problem.File).lexically_relative(shop.Path()).string();
    lines.push_back(ProblemLine(problem));
  }
  return lines;
}

// The problem start-up ends with, as --check would print it; nothing when the shop loads.
std::optional<Failure> StartUpFailure(const ShopFolder& shop) {
  // The host is declared before the run that is given it, so it is destroyed after it.
  FakeHost host;
  quorven::Run run(host);
  run.ShopFolder = shop.Path();
  try {
    LoadCatalogue(run);
  } catch (const Failure& failure) {
    // Returned by value, since the caught object does not outlive the handler. An exception of
    // another type is not caught here and fails the test that called.
    return failure;
  }
  return std::nullopt;
}

// Item lines of different names.
std::vector<std::string> Items(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("Rope " + std::to_string(i) + "=1");
  return lines;
}

// Gives the prefix followed by 1 to count without padding, such as CAT1 and CAT51.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

// Covers a name written in another letter case than its file, a price without a leading zero, text
// after "^", blank last lines and a category with a title but no items. None of them may bring
// even a warning.
TEST(CheckShop, SoundShopHasNoProblems) {
  ShopFolder shop;
  shop.WriteConfig({"WEAPONS.DAT", "armour.dat"});
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2", "Torch=.01^burns one hour", "", " "});  // blank after
  shop.WriteLines("ARMOUR.DAT", {"Armour"});  // found regardless of case
  EXPECT_EQ(ProblemLines(shop), std::vector<std::string>{});
}

TEST(CheckShop, EveryProblemWithItsFileAndLine) {
  ShopFolder shop;
  shop.WriteLines("QUORVEN.CFG", {"COLOUR=16", "ACCENT=40", "CATEGORY FILES", "WEAPONS.DAT", "", "MISSING.DAT",
                                  "FOLDER.DAT", "GEAR.DAT", std::string(256, 'N')});
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2", "Club", "Sling=1", "Net^x=2", "", "no equals after the end"});
  // Writing a file below FOLDER.DAT makes that name a directory, which must be told apart from a
  // name that is not found.
  shop.Write("FOLDER.DAT/inside", "");
  std::vector<std::string> gear = Items(51);
  gear.insert(gear.begin(), "Gear");
  gear[10] = "Pole=" + std::string(300, '1');
  shop.WriteLines("GEAR.DAT", gear);
  // Reading order, not file order: a category file's own problems stand between those of the
  // QUORVEN.CFG lines that name the files before and after it.
  EXPECT_EQ(ProblemLines(shop), (std::vector<std::string>{
                                    "QUORVEN.CFG:9: error: line longer than 255 characters",
                                    "QUORVEN.CFG:1: error: text colour 16 is outside 0 to 15",
                                    "QUORVEN.CFG:2: error: accent colour 40 is outside 0 to 31",
                                    "WEAPONS.DAT:3: error: item line has no \"=\"",
                                    "WEAPONS.DAT:5: error: item line has \"^\" before \"=\"",
                                    "WEAPONS.DAT:6: warning: empty line ends the list: line 7 is never offered",
                                    "QUORVEN.CFG:5: error: empty file name",  // when its category is reached
                                    "QUORVEN.CFG:6: error: MISSING.DAT: not found",
                                    "QUORVEN.CFG:7: error: FOLDER.DAT: is a directory",
                                    "GEAR.DAT:11: error: line longer than 255 characters",
                                    "GEAR.DAT:52: error: more than 50 item lines",
                                }));
}

TEST(CheckShop, ConfigurationMissingOrWithoutCategories) {
  ShopFolder empty;
  EXPECT_EQ(ProblemLines(empty), std::vector<std::string>{"QUORVEN.CFG: error: not found"});

  ShopFolder header_only;
  header_only.WriteLines("QUORVEN.CFG", {"COLOUR=10", "ACCENT=14", "NO FILES"});
  EXPECT_EQ(ProblemLines(header_only),
            std::vector<std::string>{"QUORVEN.CFG: error: no category file (needs at least 4 lines)"});

  ShopFolder two_lines;  // its end before line 3 is no second problem
  two_lines.WriteLines("QUORVEN.CFG", {"COLOUR=10", "ACCENT=14"});
  EXPECT_EQ(ProblemLines(two_lines),
            std::vector<std::string>{"QUORVEN.CFG: error: no category file (needs at least 4 lines)"});

  ShopFolder too_many;
  std::vector<std::string> names = Numbered("CAT", 51);
  too_many.WriteConfig(names);
  for (const std::string& name : names) too_many.WriteLines(name, {name, "Rope=1"});
  EXPECT_EQ(ProblemLines(too_many), std::vector<std::string>{"QUORVEN.CFG:54: error: more than 50 category files"});
}

// The files' text is code page 437: it goes out as the glyphs the screen shows,
// so that no byte of the files reaches the terminal as a control.
TEST(CheckShop, FileTextIsPrintedAsItsGlyphsWithoutControls) {
  // The escape byte becomes "?", while the "[2J" after it is plain text and stays, so a terminal
  // sees no sequence.
  EXPECT_EQ(ProblemLine(Problem{"A\x1b[2J.DAT", 3, "item line has no \"=\""}),
            "A?[2J.DAT:3: error: item line has no \"=\"");
  // The literal is split after \x9b because a hex escape takes in all hex digits that follow, and
  // the "2" would become part of it. Byte 9B is the cent sign and 82 is é in code page 437; 7F is
  // a control and goes out as "?".
  EXPECT_EQ(ProblemLine(Problem{"\x9b"
                                "2J\x82.DAT\x7f",
                                0, "not found"}),
            "¢2Jé.DAT?: error: not found");
  // The fourth member marks a warning; left out, as in the problems above, it is false and the
  // line says "error".
  EXPECT_EQ(ProblemLine(Problem{"A.DAT", 2, "name \"Caf\x82\"", true}), "A.DAT:2: warning: name \"Café\"");
}

// Each warning as a small shop shows it: QUORVEN.CFG (the colours 10 and 14 and
// A.DAT when not given) and A.DAT, and every line the checker lists for them.
TEST(CheckShop, WarningsOnWhatTheScreensWouldShowWrong) {
  // The other names, up to "Rope 39", have at most 7 characters and fit their column, so a single
  // line is at fault.
  std::vector<std::string> many = Items(39);  // three columns: names of 11
  many.insert(many.begin(), "Many");
  many[5] = "Rope 5, hemp=1";
  // The colour is what stands in characters 8 and 9 of its line. "COLOUR=10" has "10" there.
  // "COLOR=14" is a letter short, so character 8 is the "4" and the colour is 4. "ACCENT= 10" has
  // a blank and the "1" there, which gives 1. "COLOUR = 11" has "= " there, no number at all, and
  // gives 0.
  const std::vector<std::string> standard = {"COLOUR=10", "ACCENT=14", "FILES", "A.DAT"};
  struct Case {
    const char* Name;
    // Because empty stands for the standard lines, this table cannot describe an empty
    // QUORVEN.CFG.
    std::vector<std::string> Config;  // empty: the standard one
    std::string Items;                // the bytes of A.DAT
    // The complete list, so a warning too many fails a case just as a missing one does.
    std::vector<std::string> Listed;
  };
  // Prices are taken as far as they read as a number. "1,5" stops at the comma and costs 1; "2d6"
  // is 2 times ten to the 6th, so 2000000; " .5" and "-.5" cost 0, while ".5 gp" is read as .5.
  // One line can earn two warnings: "-2 gp" has text after its number and is negative. Zero,
  // "1.5", "5 " with a blank after it and "&H10" bring none. Lines after the empty one that ends
  // the list are checked for length but not for their prices.
  const Case cases[] = {
      {"colours as written", {"COLOUR= 7", "ACCENT=07", "FILES", "A.DAT"}, "A\r\nRope=1\r\n", {}},
      {"a colour field of 8 characters and text after 9",
       {"COLOUR=7", "ACCENT=14 blinks not", "FILES", "A.DAT", "", "  "},  // blank last lines name nothing
       "A\r\n",
       {}},
      {"no number in characters 8 and 9",
       {"COLOUR = 11", "ACCENT=yellow", "FILES", "A.DAT"},
       "A\r\n",
       {"QUORVEN.CFG:1: warning: text colour: characters 8 and 9 (\"= \") hold no number, so it is 0, black on the "
        "black screen",
        "QUORVEN.CFG:2: warning: accent colour: characters 8 and 9 (\"ye\") hold no number, so it is 0, black on the "
        "black screen"}},
      {"a number off its place",
       {"COLOR=14", "ACCENT= 10", "FILES", "A.DAT"},
       "A\r\n",
       {"QUORVEN.CFG:1: warning: text colour: the number \"14\" does not stand in characters 8 and 9 alone and is read "
        "as 4",
        "QUORVEN.CFG:2: warning: accent colour: the number \"10\" does not stand in characters 8 and 9 alone and is "
        "read as 1"}},
      {"black on black",
       {"COLOUR=00", "ACCENT=16", "FILES", "A.DAT"},
       "A\r\n",
       {"QUORVEN.CFG:1: warning: text colour 0 is black on the black screen",
        "QUORVEN.CFG:2: warning: accent colour 16 is black on the black screen"}},
      {"a comma in a line of QUORVEN.CFG moves the names",
       {"COLOUR=10", "ACCENT=14", "FILES, ONE A LINE", "A.DAT"},
       "",
       {"QUORVEN.CFG:3: warning: comma in the line: the field ends at it and the rest of the line counts as the next "
        "field",
        "QUORVEN.CFG:3: error: ONE A LINE: not found"}},
      {"titles", {}, std::string(32, 'T') + "\r\n", {}},
      {"a title over \"MONEY:\"",
       {},
       std::string(33, 'T') + "\r\n",
       {"A.DAT:1: warning: title is 33 characters long; past 32 it covers \"MONEY:\""}},
      {"an empty title",
       {},
       "\r\nRope=1\r\n",
       {"A.DAT:1: warning: empty title: the main menu lists no category from "
        "this one on"}},
      {"a comma in the title",
       {},
       "Tools,Hammer=1\r\nNail=.01\r\n",
       {"A.DAT:1: warning: title ends at a comma: the rest of the line, \"Hammer=1\", is item line 1"}},
      {"a quoted title and text after its quote",
       {},
       "  \"Tools\" x=1\r\nNail=.01\r\n",
       {"A.DAT:1: warning: title ends at its closing quote: the rest of the line, \"x=1\", is item line 1"}},
      {"a quoted title with a comma in it", {}, "\"Tools, hand\"\r\nNail=.01\r\n", {}},
      {"names the screen cuts, and names that look the same",
       {},
       "A\r\n" + std::string(24, 'n') + "=1\r\n" + std::string(25, 'N') + "=1\r\nRope=1\r\nRope  =2\r\n" +
           std::string(24, 'N') + "x=1\r\n",
       {"A.DAT:3: warning: name is 25 characters long; the screen shows 24: \"" + std::string(24, 'N') + "\"",
        "A.DAT:5: warning: name shows as \"Rope\" on the screen, as on line 4",
        "A.DAT:6: warning: name is 25 characters long; the screen shows 24: \"" + std::string(24, 'N') + "\"",
        "A.DAT:6: warning: name shows as \"" + std::string(24, 'N') + "\" on the screen, as on line 3"}},
      {"names in three columns",
       {},
       [&] {
         // Joins the 39 items and their title into the bytes of the file, as Items is one string
         // here. The lambda runs while the table is being built, so "many" has to be finished
         // before it.
         std::string bytes;
         for (const std::string& line : many) bytes += line + "\r\n";
         return bytes;
       }(),
       {"A.DAT:6: warning: name is 12 characters long; the screen shows 11: \"Rope 5, hem\""}},
      {"prices",
       {},
       "A\r\nClub=0\r\nOil=1.5\r\nSack=\r\nBag=^x\r\nRope=one\r\nNail = .5\r\nRefund=-5\r\nDart=-.5\r\n\r\nGem=x\r\n",
       {"A.DAT:4: warning: no price: the item costs 0", "A.DAT:5: warning: no price: the item costs 0",
        "A.DAT:6: warning: price \"one\" has no number in front: the item costs 0",
        "A.DAT:7: warning: price \" .5\" is read as \"0 .5\": the item costs 0",
        "A.DAT:8: warning: price \"-5\" is negative: buying the item adds money",
        "A.DAT:9: warning: price \"-.5\" is read as \"0-.5\": the item costs 0",
        "A.DAT:10: warning: empty line ends the list: line 11 is never offered"}},  // and not checked
      {"prices that say more than their number",
       {},
       "A\r\nAle=3 sp\r\nWine=1,5\r\nMead=2d6\r\nCider=.5 gp^x\r\nRum=-2 gp\r\nTea=5 \r\nSalt=&H10\r\n",
       {"A.DAT:2: warning: price \"3 sp\" is read as 3 gold pieces: the text after the number does not count",
        "A.DAT:3: warning: price \"1,5\" is read as 1 gold piece: the number ends at the comma (decimals take a point)",
        "A.DAT:4: warning: price \"2d6\" is read as 2000000 gold pieces: \"d6\" is taken as an exponent",
        "A.DAT:5: warning: price \".5 gp\" is read as .5 gold pieces: the text after the number does not count",
        "A.DAT:6: warning: price \"-2 gp\" is read as -2 gold pieces: the text after the number does not count",
        "A.DAT:6: warning: price \"-2 gp\" is negative: buying the item adds money"}},
      {"lines after the empty line that ends the list",
       {},
       "A\r\nRope=1\r\n\r\n\r\nClub=1\r\n\r\nNet^x\r\n" + std::string(256, 'x') + "\r\n  \r\n\r\n",
       {"A.DAT:8: error: line longer than 255 characters",
        "A.DAT:3: warning: empty line ends the list: lines 5-8 are never offered"}},
      {"an empty first item line",
       {},
       "A\r\n\r\nRope=1\r\n",
       {"A.DAT:2: warning: empty line ends the list: line 3 is never offered"}},
      {"stand-ins in the lines that are shown",
       {},
       "Arms \xE2\x80\x94 Blades\r\nSword \xE2\x80\x9Clong\xE2\x80\x9D=15\r\nCaf\xC3\xA9 au lait=1\r\n\r\n\xE2\x80\x94",
       {"A.DAT:1: warning: U+2014 is not in code page 437 and shows as \"-\"",
        "A.DAT:2: warning: U+201C is not in code page 437 and shows as \"\"\"; U+201D is not in code page 437 and "
        "shows as \"\"\"",
        "A.DAT:4: warning: empty line ends the list: line 5 is never offered"}},  // its stand-in not told
      {"a file in Latin-1",
       {},
       "Caf\xE9\r\nTh\xE9=1\r\n",
       {"A.DAT:1: warning: not UTF-8 (byte E9), so the file is read as code page 437: the byte shows as \"Θ\""}},
      {"a file of UTF-8 with one byte that is not, told where that byte is",
       {"COLOUR=10", "ACCENT=14", "FILES \x82", "A.DAT"},  // QUORVEN.CFG too, as DOS wrote it
       "Caf\xC3\xA9\r\nCr\xC3\xA8me=1\r\nTh\xE9=1\r\n",
       {"QUORVEN.CFG:3: warning: not UTF-8 (byte 82), so the file is read as code page 437: the byte shows as \"é\"",
        "A.DAT:3: warning: not UTF-8 (byte E9), so the file is read as code page 437: the byte shows as \"Θ\""}},
  };
  for (const Case& c : cases) {
    ShopFolder shop;
    shop.WriteLines("QUORVEN.CFG", c.Config.empty() ? standard : c.Config);
    shop.Write("A.DAT", c.Items);
    EXPECT_EQ(ProblemLines(shop), c.Listed) << c.Name;
  }
}

// A file not found is told with the entry of its folder whose name is nearest,
// within a third of the name's characters of edits and 2 at most.
TEST(CheckShop, AFileNotFoundIsToldWithTheNearestNameInItsFolder) {
  // Told is written in the bytes of code page 437, like Named, and is turned into glyphs only when
  // the expected line is built.
  struct Case {
    const char* Name;
    std::string Named;               // on line 4 of QUORVEN.CFG
    std::vector<std::string> Files;  // beside QUORVEN.CFG; a name ending in "/" is a folder
    std::string Told;                // after "QUORVEN.CFG:4: error: "
  };
  // A name of 9 characters would allow three edits by the third, but the cap makes it 2; "A.DT"
  // allows 4 / 3 = 1, and B.DAT is two away. GEARS.TXT is three from GEAR.DAT: one letter put in
  // and two changed. For MAGIC.DAT, both MAGIC.DATA and MAGIK.DAT are one edit away and
  // MAGICAL.DAT two; "C" sorts before "K", so MAGIC.DATA is offered. Letter case costs no edit,
  // but a missing accent does.
  const Case cases[] = {
      {"a letter changed", "magic.dat", {"MAGIE.DAT", "GEAR.DAT"}, "magic.dat: not found; did you mean MAGIE.DAT?"},
      {"a letter left out, blanks at the end",
       "WEAPNS.DAT  ",
       {"weapons.dat"},
       "WEAPNS.DAT  : not found; did you mean weapons.dat?"},
      {"two letters swapped", "AMROUR.DAT", {"ARMOUR.DAT"}, "AMROUR.DAT: not found; did you mean ARMOUR.DAT?"},
      {"two edits in a name of 8", "ARMR.DAT", {"ARMOUR.DAT"}, "ARMR.DAT: not found; did you mean ARMOUR.DAT?"},
      {"the fewest edits, then the first in byte order",
       "MAGIC.DAT",
       {"MAGICAL.DAT", "MAGIK.DAT", "MAGIC.DATA"},
       "MAGIC.DAT: not found; did you mean MAGIC.DATA?"},
      {"three edits are too many", "GEAR.DAT", {"GEARS.TXT"}, "GEAR.DAT: not found"},
      {"one edit at most in a name of 4", "A.DT", {"B.DAT"}, "A.DT: not found"},
      {"a folder is no file", "TOOLS.DAT", {"TOOLZ.DAT/"}, "TOOLS.DAT: not found"},
      {"in the folder its name gives, that folder as written",
       "shops\\magic.dat",
       {"Shops/MAGIE.DAT", "MAGIC.DAT"},
       "shops\\magic.dat: not found; did you mean shops\\MAGIE.DAT?"},
      {"an entry in UTF-8 given in code page 437",
       "CAF\x90S.DAT",
       {"caf\xC3\xA9.dat"},
       "CAF\x90S.DAT: not found; did you mean caf\x82.dat?"},
      {"an accent is no letter case: found near, not as the name",
       "CAF\x90.DAT",
       {"CAFE.DAT"},
       "CAF\x90.DAT: not found; did you mean CAFE.DAT?"},
  };
  for (const Case& c : cases) {
    ShopFolder shop;
    shop.WriteConfig({c.Named});
    for (const std::string& file : c.Files) {
      // The slash at the end is what tells a folder from a file in this table. TOOLZ.DAT is one
      // edit from the name looked for and still must not be offered, since it is a folder.
      if (file.ends_with("/"))
        std::filesystem::create_directories(shop.Path() / file);
      else
        shop.Write(file, "");
    }
    std::vector<std::string> errors = ProblemLines(shop);  // a name in code page 437 is warned of too
    // What is left must be exactly one error, so a case also fails when the checker adds a second
    // one for the same name.
    std::erase_if(errors, [](const std::string& line) { return line.find(": warning: ") != std::string::npos; });
    // The expected line goes through ProblemLine too, so that the code page 437 bytes of Told turn
    // into the same glyphs as those in the checker's line.
    EXPECT_EQ(errors, std::vector<std::string>{ProblemLine(Problem{"QUORVEN.CFG", 4, c.Told})}) << c.Name;
  }

  // The suggestion works for QUORVEN.CFG itself as well. As no line names that file, the problem
  // carries no line number.
  ShopFolder misspelt;
  misspelt.WriteLines("QUORVEN.CGF", {"COLOUR=10"});
  EXPECT_EQ(ProblemLines(misspelt),
            std::vector<std::string>{"QUORVEN.CFG: error: not found; did you mean QUORVEN.CGF?"});
}

// Each file is named as the file system has it: as found in another letter
// case, in UTF-8, or in the bytes DOS gave it.
TEST(CheckShop, FilesAreNamedAsFound) {
  ShopFolder shop;
  shop.WriteLines("quorven.cfg", {"COLOUR=10", "ACCENT=14", "x", "arms\\weapons.dat", "CAF\x90.DAT", "\x9B.DAT"});
  // The item lines in these three files lack "=" on purpose: a sound file would not be listed, and
  // its name as found would not be seen.
  shop.WriteLines("Arms/WEAPONS.DAT", {"Weapons", "Dagger"});
  shop.WriteLines("Caf\xC3\xA9.dat", {"Caf\xC3\xA9", "Tea"});
  // This file name is the single byte 9B and ".DAT", not UTF-8. It is matched byte for byte and
  // printed as the cent sign.
  shop.WriteLines("\x9B.DAT", {"Cents", "Penny"});
  EXPECT_EQ(ProblemLines(shop), (std::vector<std::string>{
                                    "quorven.cfg:5: warning: not UTF-8 (byte 90), so the file is read as code page "
                                    "437: the byte shows as \"É\"",
                                    "Arms/WEAPONS.DAT:2: error: item line has no \"=\"",
                                    "Café.dat:2: error: item line has no \"=\"",
                                    "¢.DAT:2: error: item line has no \"=\"",
                                }));
}

TEST(CheckShop, ReportEndsWithTheCountsAndWarningsAloneAreNoErrors) {
  // With nothing to list, the closing line has its own wording in place of counts of zero.
  EXPECT_EQ(CheckReport({}), "quorven: no problems found\n");
  // Problems are printed in the order given, errors and warnings mixed, and the counts follow in
  // words that agree with their number: "2 errors, 1 warning".
  EXPECT_EQ(
      CheckReport({Problem{"A.DAT", 3, "item line has no \"=\""},
                   Problem{"A.DAT", 4, "no price: the item costs 0", true}, Problem{"QUORVEN.CFG", 0, "not found"}}),
      "A.DAT:3: error: item line has no \"=\"\nA.DAT:4: warning: no price: the item costs 0\n"
      "QUORVEN.CFG: error: not found\nquorven: 2 errors, 1 warning\n");
  // The error count is printed even when it is 0, so a reader sees that the warnings alone do not
  // make the shop unsound.
  EXPECT_EQ(CheckReport({Problem{"A.DAT", 4, "no price: the item costs 0", true}}),
            "A.DAT:4: warning: no price: the item costs 0\nquorven: 0 errors, 1 warning\n");
}

// Start-up stops at the first problem the checker lists, and the checker lists
// the rest in the order the files are read, none of them following from another.
TEST(CheckShop, StartUpEndsWithTheFirstProblemListed) {
  // One character more than the 255 a line may hold.
  const std::string long_line(256, 'x');
  struct Case {
    const char* Name;
    std::function<void(const ShopFolder&)> Write;
    FailureKind Kind;
    // The checker's whole list. Its first entry has to be the failure that start-up ends with, so
    // the order within a case matters.
    std::vector<std::string> Problems;
  };
  const Case cases[] = {
      {"every line is read before the offered items are split; a long one does not end them",
       [&](const ShopFolder& s) {
         s.WriteConfig({"A.DAT"});
         s.WriteLines("A.DAT", {"A", "Torch", long_line, "Club", "", "never offered"});
       },
       FailureKind::CatalogueFormat,
       {"A.DAT:3: error: line longer than 255 characters", "A.DAT:2: error: item line has no \"=\"",
        "A.DAT:4: error: item line has no \"=\"",
        "A.DAT:5: warning: empty line ends the list: line 6 is never offered"}},
      {"a 51st line is told before the offered items",
       [](const ShopFolder& s) {
         s.WriteConfig({"A.DAT"});
         std::vector<std::string> lines = Items(51);
         lines[0] = "Net^x=2";
         lines.insert(lines.begin(), "A");
         s.WriteLines("A.DAT", lines);
       },
       FailureKind::CatalogueFormat,
       {"A.DAT:52: error: more than 50 item lines", "A.DAT:2: error: item line has \"^\" before \"=\""}},
      {"an empty name is refused when its category is reached",
       [](const ShopFolder& s) {
         s.WriteConfig({"A.DAT", "", "LOST.DAT"});
         s.WriteLines("A.DAT", {"A", "Torch"});
       },
       FailureKind::CatalogueFormat,
       {"A.DAT:2: error: item line has no \"=\"", "QUORVEN.CFG:5: error: empty file name",
        "QUORVEN.CFG:6: error: LOST.DAT: not found"}},
      {"a missing file is told on the line naming it",
       [](const ShopFolder& s) {
         s.WriteConfig({"LOST.DAT", "A.DAT"});
         s.WriteLines("A.DAT", {"A", "Torch"});
       },
       FailureKind::FileNotFound,
       {"QUORVEN.CFG:4: error: LOST.DAT: not found", "A.DAT:2: error: item line has no \"=\""}},
      {"a name too long is told once, and the reading goes on",
       [](const ShopFolder& s) {
         s.WriteLines("QUORVEN.CFG", {"COLOUR=10", "ACCENT=14", "x", "\"" + std::string(200, 'q'),
                                      std::string(100, 'r') + "\"", "LOST.DAT"});
       },
       FailureKind::CatalogueFormat,
       {"QUORVEN.CFG:4: error: field longer than 255 characters",
        "QUORVEN.CFG: error: file ends before category file name 3", "QUORVEN.CFG:6: error: LOST.DAT: not found"}},
      {"the end of the file is looked for before line 3, not before a colour",
       [](const ShopFolder& s) {
         s.Write("QUORVEN.CFG", "\"COLOUR=10\r\nACCENT=40\r\nx\r\nA.DAT\r\n");
         s.WriteLines("A.DAT", {"A"});
       },
       FailureKind::CatalogueFormat,
       {"QUORVEN.CFG: error: file ends before line 3"}},
      {"a file longer than any shop file is read as far as its limits, and no further",
       [&](const ShopFolder& s) {
         s.WriteConfig({"A.DAT"});
         // The long line alone is twice the byte limit, so the reading stops inside it. "Club" has
         // no "=" but lies beyond that point and must not be listed, while "Torch" before it still
         // is.
         s.WriteLines("A.DAT", {"A", "Torch", std::string(2 * kMaxShopFileBytes, 'x'), "Club"});
       },
       FailureKind::CatalogueFormat,
       {"A.DAT:3: error: line longer than 255 characters", "A.DAT:2: error: item line has no \"=\""}},
      {"a UTF-8 file too long to read whole is still read as UTF-8, its characters counted",
       [&](const ShopFolder& s) {
         s.WriteConfig({"A.DAT"});
         std::string e_acutes;  // 200 characters in 400 bytes, then more than any line holds
         for (int k = 0; k < 200; ++k) e_acutes += "\xC3\xA9";
         std::string endless;
         while (endless.size() <= kMaxShopFileBytes) endless += "\xC3\xA9";
         s.WriteLines("A.DAT", {"Caf\xC3\xA9", "Cr\xC3\xA8me=1^" + e_acutes, endless});
       },
       FailureKind::CatalogueFormat,
       {"A.DAT:3: error: line longer than 255 characters"}},
      {"a QUORVEN.CFG too long to read whole ends where it stops, nothing made up after it",
       [](const ShopFolder& s) {
         // Lines of 11 bytes: the bytes stop in the line after the last whole one.
         static_assert((kMaxShopFileBytes + 1) % 11 != 10, "the bytes would stop between CR and LF");
         std::vector<std::string> lines(2 * kMaxShopFileBytes / 11, "ABCDE.DAT");
         lines[0] = "COLOUR=10";
         lines[1] = "ACCENT=14";
         s.WriteLines("QUORVEN.CFG", lines);
         // The one file that every line names exists, so the names past the 50th bring no error
         // about files.
         s.WriteLines("ABCDE.DAT", {"A"});
       },
       FailureKind::CatalogueFormat,
       {"QUORVEN.CFG:54: error: more than 50 category files",
        "QUORVEN.CFG:" + std::to_string((kMaxShopFileBytes + 1) / 11 + 1) + ": error: file longer than " +
            std::to_string(kMaxShopFileBytes) + " bytes, more than a shop file holds"}},
      {"categories past the 50th are still read",
       [](const ShopFolder& s) {
         std::vector<std::string> names(51, "A.DAT");
         names.push_back("LOST.DAT");
         s.WriteConfig(names);
         s.WriteLines("A.DAT", {"A"});
       },
       FailureKind::CatalogueFormat,
       {"QUORVEN.CFG:54: error: more than 50 category files", "QUORVEN.CFG:55: error: LOST.DAT: not found"}},
  };
  for (const Case& c : cases) {
    ShopFolder shop;
    c.Write(shop);
    std::vector<std::string> listed = ProblemLines(shop);
    EXPECT_EQ(listed, c.Problems) << c.Name;
    std::optional<Failure> failure = StartUpFailure(shop);
    // The assertion leaves the test when start-up succeeds, since the lines below read the
    // failure.
    ASSERT_TRUE(failure) << c.Name;
    EXPECT_EQ(failure->Kind, c.Kind) << c.Name;
    // A file that cannot be found or read is named on its own at start-up.
    std::string first = ProblemLine(Problem{failure->File, failure->Line, failure->Reason});
    // When LOST.DAT is missing, start-up gives that file without a line, so first is "LOST.DAT:
    // error: not found". Taking out the word "error" gives "LOST.DAT: not found", which is how the
    // checker's line "QUORVEN.CFG:4: error: LOST.DAT: not found" ends.
    std::string named = first.substr(0, first.find(": error: ")) + ": " + failure->Reason;
    // Calling front() on an empty vector is undefined, so the test has to stop here if nothing was
    // listed.
    ASSERT_FALSE(listed.empty()) << c.Name;
    // The first form fits problems inside a file, the second a file that the checker tells on the
    // line naming it.
    EXPECT_TRUE(listed.front() == first || listed.front().ends_with(": error: " + named))
        << c.Name << ": " << listed.front() << " / " << first;
  }
}

// Empty lines after a category file's last item are an editor's habit, not
// item lines: the file loads and the checker says nothing of them. Every
// other line counts towards the 50, an empty one before an item too, and so
// does a line of blanks, which is no empty line (offered, it has no "=").
TEST(CheckShop, EmptyLinesEndingACategoryFileAreNoItemLines) {
  // The last item has its line end too, so one more line end appended by a case makes an empty
  // line instead of just closing the item.
  auto items = [](int count, const char* line_end = "\r\n") {
    std::string bytes = std::string("A") + line_end;
    for (const std::string& line : Items(count)) bytes += line + line_end;
    return bytes;
  };
  struct Case {
    const char* Name;
    std::string Bytes;  // of A.DAT
    std::vector<std::string> Problems;
    // 0 stands for a shop that start-up refuses, and the loop below derives the expected verdict
    // from it.
    int Offered;  // items the category screen offers when the shop loads
  };
  const std::string refused = "A.DAT:52: error: more than 50 item lines";
  // Longer than the byte limit on its own, so the reading stops before the file's end whatever
  // stands in front of it.
  std::string too_many_empty_lines;
  while (too_many_empty_lines.size() <= kMaxShopFileBytes) too_many_empty_lines += "\r\n";
  const Case cases[] = {
      {"50 and one empty line", items(50) + "\r\n", {}, 50},
      {"50 and three empty lines", items(50) + "\r\n\r\n\r\n", {}, 50},
      {"50 and empty lines ended by line feeds alone", items(50, "\n") + "\n\n", {}, 50},
      {"50 and empty lines ended by carriage returns alone", items(50) + "\r\r\r", {}, 50},
      {"50 and an empty line before Ctrl-Z", items(50) + "\r\n\x1aNo equals\r\n", {}, 50},
      {"49, an empty line, and empty lines", items(49) + "\r\n\r\n", {}, 49},
      {"48, an empty line, a line never offered, and empty lines",
       items(48) + "\r\nnever offered\r\n\r\n\r\n",
       {"A.DAT:50: warning: empty line ends the list: line 51 is never offered"},
       48},
      {"51", items(51), {refused}, 0},
      {"51 and empty lines", items(51) + "\r\n\r\n", {refused}, 0},
      {"49, an empty line, and a 51st", items(49) + "\r\nRope 50=1\r\n", {refused}, 0},
      {"49, an empty line, a 51st and empty lines", items(49) + "\r\nRope 50=1\r\n\r\n", {refused}, 0},
      {"50 and a line of blanks", items(50) + " \r\n", {refused}, 0},
      {"50 and a line of blanks among empty ones", items(50) + "\r\n \r\n\r\n", {refused}, 0},
      // The bytes of a file longer than any shop file stop before its end: what
      // follows them is not known to be empty.
      {"50 and more empty lines than a shop file holds", items(50) + too_many_empty_lines, {refused}, 0},
  };
  for (const Case& c : cases) {
    ShopFolder shop;
    shop.WriteConfig({"A.DAT"});
    shop.Write("A.DAT", c.Bytes);
    EXPECT_EQ(ProblemLines(shop), c.Problems) << c.Name;
    std::optional<Failure> failure = StartUpFailure(shop);
    const bool loads = c.Offered > 0;
    // Both sides are compared as bools, so a shop that loads when it should be refused fails here
    // as well as the reverse.
    EXPECT_EQ(!failure, loads) << c.Name;
    if (failure) {
      EXPECT_EQ(failure->Reason, "more than 50 item lines") << c.Name;
    }
    if (!loads) continue;
    Catalogue read;
    // This form of CheckShop also fills in the catalogue as it reads, which lets the test look at
    // the items themselves; the returned problems were compared above.
    CheckShop(shop.Path(), read);
    // Counts the filled items of category 1 from number 1 up to the first empty one. The limit is
    // tested before the item is asked for, so no number above kMaxItems is used.
    int offered = 0;
    while (offered < kMaxItems && !read.Item(1, offered + 1).empty()) ++offered;
    EXPECT_EQ(offered, c.Offered) << c.Name;
    // The count alone would not notice a shifted list; the last item offered must also be the
    // right one, such as "Rope 48=1" for 48.
    EXPECT_EQ(read.Item(1, c.Offered), "Rope " + std::to_string(c.Offered) + "=1") << c.Name;
  }
}

// Whatever the checker calls sound, the program loads; whatever it refuses, the
// loader refuses too, at the first problem the checker lists.
TEST(CheckShop, SameVerdictAsTheLoader) {
  // No verdict is written down in this table: the checker and the loader are run on the same shop
  // and held against each other.
  struct Case {
    const char* Name;
    std::function<void(const ShopFolder&)> Write;
  };
  // The cases sit on the edges of the rules: a file without a line end or without any bytes, a
  // colour one above its highest value of 15, an accent at its highest of 31, and an empty name on
  // the last line, where it names nothing.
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
         // The line behind Ctrl-Z has no "=", so a reader that went past that byte would refuse
         // the shop while the other accepted it.
         s.Write("A.DAT", "A\r\nX=1\r\n\x1aNo equals\r\n");
       }},
  };
  for (const Case& c : cases) {
    ShopFolder shop;
    c.Write(shop);
    std::vector<Problem> problems = CheckShop(shop.Path());
    // Warnings do not keep a shop from loading, so they are taken out before the list is used as a
    // verdict; what remains is empty exactly when the checker calls the shop sound.
    std::erase_if(problems, [](const Problem& problem) { return problem.Warning; });
    FakeHost host;
    quorven::Run run(host);
    run.ShopFolder = shop.Path();
    try {
      LoadCatalogue(run);
      // The message after << is evaluated only when the expectation fails, that is when the list
      // has an entry, so front() is not called on an empty one.
      EXPECT_TRUE(problems.empty()) << c.Name << ": " << ProblemLine(problems.front());
    } catch (const Failure& failure) {
      // Leaves the test when the checker found no error, which the next check needs before it
      // takes the first problem.
      ASSERT_FALSE(problems.empty()) << c.Name << ": the loader refused " << failure.File << ": " << failure.Reason;
      // Only the reason is searched for, because the two may name the place differently: for a
      // missing file the checker gives the line of QUORVEN.CFG, the loader the file itself.
      EXPECT_NE(ProblemLine(problems.front()).find(failure.Reason), std::string::npos)
          << c.Name << ": " << ProblemLine(problems.front()) << " / " << failure.Reason;
    }
  }
}

}  // namespace
}  // namespace quorven
