// Loading QUORVEN.CFG and the category files: the catalogue they give, their
// edge cases, and every failure with its code, file and line.
#include "frame/load_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/item_line.h"
#include "catalogue/shop_folder.h"
#include "console/failure.h"
#include "support/as_nobody.h"
#include "support/fake_host.h"

namespace quorven {
namespace {

using testing::FakeHost;
using testing::ShopFolder;

// Loads into the caller's run, so a test can still look at what had been read when the load
// stopped. No value means success. Only LoadingFailure is turned into a result; an exception of
// another type leaves this function and fails the test.
std::optional<LoadingFailure> TryLoad(quorven::Run& run, const ShopFolder& shop) {
  run.ShopFolder = shop.Path();
  try {
    LoadCatalogue(run);
  } catch (const LoadingFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

// Expects success and returns a copy of the catalogue, since the run it was read into ends here. A
// failed load is noted without stopping the test, so the caller then compares whatever was read so
// far. The message, which looks into the failure, is built only when there is one.
Catalogue Load(const ShopFolder& shop) {
  FakeHost host;
  quorven::Run run(host);
  std::optional<LoadingFailure> failure = TryLoad(run, shop);
  EXPECT_FALSE(failure) << failure->File << " line " << failure->Line << ": " << failure->Reason;
  return run.Catalogue;
}

// The opposite of Load: success is the error here. The result is a plain Failure, so tests that
// need ConfigOpened or Told call TryLoad themselves.
Failure LoadFailure(const ShopFolder& shop) {
  FakeHost host;
  quorven::Run run(host);
  std::optional<LoadingFailure> failure = TryLoad(run, shop);
  if (failure) return *failure;
  ADD_FAILURE() << "the catalogue loaded";
  // ADD_FAILURE does not leave the function, so something must still be returned. The reason text
  // makes it plain in the comparisons that follow.
  return Failure(FailureKind::DeviceIo, "", "the catalogue loaded");
}

// Copies all the item slots of a category, unused ones included, so that a comparison also shows
// an item in a slot that should be empty. Categories and items count from 1. The bounds check
// turns a category that was never read into a test failure instead of a read past the table.
std::vector<std::string> Items(const Catalogue& shop, int category) {
  if (category < 0 || static_cast<size_t>(category) >= shop.ItemTable.size()) {
    ADD_FAILURE() << "no category " << category;
    return {};
  }
  std::vector<std::string> items;
  for (int item = 1; item <= kMaxItems; ++item) items.emplace_back(shop.Item(category, item));
  return items;
}

// Pads the list with empty strings to the length that Items returns. A list longer than kMaxItems
// would be cut without notice.
std::vector<std::string> Expected(std::vector<std::string> items) {
  items.resize(kMaxItems);
  return items;
}

TEST(LoadCatalogue, ReadsColorsFileNamesTitlesAndItemLines) {
  ShopFolder shop;
  shop.WriteConfig({"WEAPONS.DAT", "  armour.dat", "TOOLS.DAT"});
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2^easily hidden", "Sword, long=15"});
  shop.WriteLines("armour.dat", {"Armour", "Chain mail=75"});
  shop.WriteLines("TOOLS.DAT", {"Tools", "  Hammer=.5", "Nails (20)=.01"});
  FakeHost host;
  quorven::Run run(host);
  // ASSERT rather than EXPECT: the checks below index tables that a failed load may not have
  // filled.
  ASSERT_FALSE(TryLoad(run, shop));
  const Catalogue& c = run.Catalogue;
  // The 10 here and the 14 below come from the two lines that WriteConfig puts ahead of the file
  // names.
  EXPECT_EQ(c.ForeColor, 10);
  EXPECT_EQ(c.AccentColor, 14);
  EXPECT_EQ(c.CategoryCount, 3);
  EXPECT_EQ(c.CategoryFiles[1], "WEAPONS.DAT");
  EXPECT_EQ(c.CategoryFiles[2], "armour.dat");  // leading blanks of a name dropped
  EXPECT_EQ(c.CategoryFiles[4], "");
  EXPECT_EQ(c.CategoryNames[1], "Weapons");
  EXPECT_EQ(c.CategoryNames[3], "Tools");
  EXPECT_EQ(c.CategoryNames[4], "");
  // Three categories give four rows, because row 0 is unused and a category's number is its index.
  // The tables of file names and titles differ: their slot 4 exists and is empty.
  ASSERT_EQ(c.ItemTable.size(), 4u);
  EXPECT_EQ(Items(c, 1), Expected({"Dagger=2^easily hidden", "Sword, long=15"}));
  EXPECT_EQ(Items(c, 3), Expected({"  Hammer=.5", "Nails (20)=.01"}));  // leading blanks kept
}

// "COLOUR=" takes seven characters, so the number starts at the eighth: "COLOUR=123" gives "12".
// Leading blanks go before the counting, or "   COLOUR=12" would give "UR" and so 0. A fraction is
// rounded, ".6" to 1; text after a digit is ignored, "1x" to 1; text with no leading digit gives
// 0.
TEST(LoadCatalogue, ColorsComeFromCharacters8And9OfTheirField) {
  struct Case {
    const char* field;
    int color;
  } cases[] = {
      {"COLOUR=14", 14},    {"COLOUR= 7", 7},   {"COLOUR=", 0},   {"COLOUR=5", 5},  {"COLOUR=1x", 1}, {"COLOUR=x1", 0},
      {"   COLOUR=12", 12}, {"COLOUR=123", 12}, {"COLOUR=.6", 1}, {"COLOUR=09", 9}, {"", 0},
  };
  for (const Case& c : cases) {
    ShopFolder shop;
    shop.WriteLines("QUORVEN.CFG", {c.field, c.field, "x", "A.DAT"});
    shop.WriteLines("A.DAT", {"A"});
    Catalogue catalogue = Load(shop);
    EXPECT_EQ(catalogue.ForeColor, c.color) << c.field;
    EXPECT_EQ(catalogue.AccentColor, c.color) << c.field;
  }
}

TEST(LoadCatalogue, EdgesOfTheFiles) {
  ShopFolder shop;
  // Four lines give one category each; LF-only and unended last lines count alike.
  shop.Write("QUORVEN.CFG",
             "COLOUR=11\r\nACCENT=15\r\nnot used\r\nTITLED.DAT\r\nEMPTY.DAT\nONLY.DAT\r\nBARE.DAT\r\n"
             "NOEND.DAT\r\nUNIX.DAT\r\nZ.DAT\r\nVOID.DAT");
  // The comma leaves " Nails=.01^box of 20" as item 1, blank included, which moves Hammer to item
  // 2. The empty line keeps its place as item 3, so Lost is item 4 and not 3.
  shop.Write("TITLED.DAT", "Tools, Nails=.01^box of 20\r\nHammer=.5\r\n\r\nLost=1\r\nLast=2");
  // The empty first line is used up as the title, so Rope is item 1 and not the title.
  shop.Write("EMPTY.DAT", "\r\nRope=1\r\n");
  shop.Write("ONLY.DAT", "Just a title\r\n");
  shop.Write("BARE.DAT", "Bare title");
  shop.Write("NOEND.DAT", "Gear\r\nRope=1\r\nTorch=.01");
  shop.Write("UNIX.DAT", "Unix\nRope=1\nOil=.1\n");
  // The byte 1A ends the text even in the middle of a file. Were the rest read, the line without
  // "=" would make the load fail.
  shop.Write("Z.DAT", "Ends early\r\nRope=1\r\n\x1AOil=.1\r\nno equals here\r\n");
  // A file of no bytes still makes a category, with an empty title and no items.
  shop.Write("VOID.DAT", "");
  Catalogue c = Load(shop);
  EXPECT_EQ(c.ForeColor, 11);
  EXPECT_EQ(c.AccentColor, 15);
  ASSERT_EQ(c.CategoryCount, 8);
  EXPECT_EQ(c.CategoryFiles[8], "VOID.DAT");  // taken as read at the end of the file
  EXPECT_EQ(c.CategoryNames[1], "Tools");     // the title ends at its comma...
  EXPECT_EQ(Items(c, 1),
            Expected({" Nails=.01^box of 20", "Hammer=.5", "", "Lost=1", "Last=2"}));  // ...and the rest is item 1
  EXPECT_EQ(c.CategoryNames[2], "");
  EXPECT_EQ(Items(c, 2), Expected({"Rope=1"}));
  EXPECT_EQ(c.CategoryNames[3], "Just a title");
  EXPECT_EQ(Items(c, 3), Expected({}));
  EXPECT_EQ(c.CategoryNames[4], "Bare title");
  EXPECT_EQ(Items(c, 4), Expected({}));
  EXPECT_EQ(Items(c, 5), Expected({"Rope=1", "Torch=.01"}));
  EXPECT_EQ(c.CategoryNames[6], "Unix");
  EXPECT_EQ(Items(c, 6), Expected({"Rope=1", "Oil=.1"}));
  EXPECT_EQ(c.CategoryNames[7], "Ends early");
  EXPECT_EQ(Items(c, 7), Expected({"Rope=1"}));
  EXPECT_EQ(c.CategoryNames[8], "");
  EXPECT_EQ(Items(c, 8), Expected({}));
}

// A shop written today: QUORVEN.CFG with a byte order mark, names and text in
// UTF-8 (the file on disk named in UTF-8 too), blank lines at its end.
TEST(LoadCatalogue, Utf8FilesAreStoredAsCodePage437) {
  ShopFolder shop;
  // The literals are split because a hex escape takes in every hex digit that follows: "\xBF"
  // directly before the C of COLOUR would be read as one longer escape. The same holds before
  // "Caf" and "e=" below.
  shop.Write("QUORVEN.CFG",
             "\xEF\xBB\xBF"
             "COLOUR=10\r\nACCENT=14\nFILES\nCaf\xC3\xA9.DAT\nARMS.DAT\n\n  \n");
  shop.Write("Caf\xC3\xA9.DAT",
             "\xEF\xBB\xBF"
             "Caf\xC3\xA9 \xE2\x80\x94 Tea\nCr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
             "e=\xC2\xBD\n");
  // Whether a file is UTF-8 is decided for each file by itself. A byte 90 cannot start a UTF-8
  // character, so this file is kept byte for byte although QUORVEN.CFG beside it is converted.
  shop.Write("ARMS.DAT",
             "\x90p\x82"
             "es\r\nDague=2\r\n");  // code page 437, as DOS wrote it
  Catalogue catalogue = Load(shop);
  EXPECT_EQ(catalogue.ForeColor, 10);
  EXPECT_EQ(catalogue.AccentColor, 14);
  ASSERT_EQ(catalogue.CategoryCount, 2);
  EXPECT_EQ(catalogue.CategoryFiles[1], "Caf\x82.DAT");  // as the screen would name it
  // Code page 437 has no em dash, so a plain "-" stands in for it, while the accented letter has a
  // code of its own, 82.
  EXPECT_EQ(catalogue.CategoryNames[1], "Caf\x82 - Tea");
  EXPECT_EQ(catalogue.Item(1, 1),
            "Cr\x8Ame br\x96l\x82"
            "e=\xAB");
  EXPECT_EQ(catalogue.CategoryNames[2],
            "\x90p\x82"
            "es");
  EXPECT_EQ(catalogue.Item(2, 1), "Dague=2");
}

// The number of categories follows from the lines left once the blank ones at the end are dropped:
// five lines, less the three ahead of the names, make the two of the last case. That case also
// shows that one file may serve two categories and that the end mark 1A is not a line.
TEST(LoadCatalogue, BlankLinesEndingQuorvenCfgNameNoCategory) {
  struct Case {
    std::string config;
    int categories;
  } cases[] = {
      {"C=10\r\nA=14\r\nx\r\nA.DAT\r\n", 1},
      {"C=10\r\nA=14\r\nx\r\nA.DAT\r\n\r\n", 1},
      {"C=10\r\nA=14\r\nx\r\nA.DAT\n\n\n", 1},
      {"C=10\r\nA=14\r\nx\r\nA.DAT\r\n   \r\n\r\n", 1},
      {"C=10\r\nA=14\r\nx\r\nA.DAT\r\nA.DAT\r\n\r\n\x1A", 2},
  };
  for (const Case& c : cases) {
    ShopFolder shop;
    shop.Write("QUORVEN.CFG", c.config);
    shop.WriteLines("A.DAT", {"A", "Rope=1"});
    // PrintToString shows the CR, LF and 1A bytes as escapes, which would otherwise be invisible
    // in the message.
    EXPECT_EQ(Load(shop).CategoryCount, c.categories) << ::testing::PrintToString(c.config);
  }
}

TEST(LoadCatalogue, HoldsFiftyCategoriesOfFiftyItemsOfFullLength) {
  ShopFolder shop;
  std::vector<std::string> files;
  // The title takes index 0, so lines[j] is item j, which the check of lines[50] below relies on.
  std::vector<std::string> lines = {"Full"};
  for (int j = 1; j <= kMaxItems; ++j) {
    std::string item = "Item " + std::to_string(j) + "=" + std::to_string(j) + "^";
    // Fills each line to exactly 255 characters, the longest allowed: "Item 1=1^" has 9 and gets
    // 246 more, "Item 50=50^" has 11 and gets 244.
    lines.push_back(item + std::string(255 - item.size(), 'n'));
  }
  for (int i = 1; i <= kMaxCategories; ++i) {
    files.push_back("C" + std::to_string(i) + ".DAT");
    shop.WriteLines(files.back(), lines);
  }
  // Written last because it needs the whole list of names. The order on disk does not matter, as
  // nothing is read before Load.
  shop.WriteConfig(files);
  Catalogue c = Load(shop);
  EXPECT_EQ(c.CategoryCount, 50);
  EXPECT_EQ(c.CategoryFiles[50], "C50.DAT");
  EXPECT_EQ(c.Item(50, 50), lines[50]);
  EXPECT_EQ(c.Item(50, 50).size(), 255u);
}

TEST(LoadCatalogue, DosNamesAreFoundRegardlessOfCaseAndKeptAsWritten) {
  ShopFolder shop;
  // Written with WriteLines because WriteConfig always uses the name in capitals. The second
  // category also needs its backslash taken as a folder separator to reach SUB/ARMOUR.DAT.
  shop.WriteLines("quorven.cfg", {"COLOUR=10", "ACCENT=14", "x", "weapons.dat", "Sub\\Armour.Dat"});
  shop.WriteLines("WEAPONS.DAT", {"Weapons", "Dagger=2"});
  shop.WriteLines("SUB/ARMOUR.DAT", {"Armour", "Helmet=10"});
  Catalogue c = Load(shop);
  EXPECT_EQ(c.CategoryFiles[1], "weapons.dat");
  EXPECT_EQ(c.CategoryFiles[2], "Sub\\Armour.Dat");
  EXPECT_EQ(c.CategoryNames[2], "Armour");
  EXPECT_EQ(c.Item(2, 1), "Helmet=10");
}

// A DOS shop unpacked on Linux: QUORVEN.CFG in code page 437 names a file that
// the unpacker wrote under its name in UTF-8, in any letter case. The name is
// kept as written for the screens.
TEST(LoadCatalogue, DosNamesBeyondAsciiAreFoundInTheirUtf8Form) {
  struct Case {
    const char* Name;
    std::string Named;  // in QUORVEN.CFG
    std::string File;   // on disk
  };
  // In code page 437 the byte 90 is a capital E with an acute accent, which UTF-8 writes as C3 89
  // and its small form as C3 A9. So "CAF\x90.DAT" has to match both. Folder names go the same way:
  // A5 is the capital of the letter C3 B1. Blanks at the end do not count in the search.
  const Case cases[] = {
      {"as the unpacker wrote it", "CAF\x90.DAT", "CAF\xC3\x89.DAT"},
      {"in another letter case, accents too", "CAF\x90.DAT", "caf\xC3\xA9.dat"},
      {"with blanks at the end", "caf\x82.dat  ", "Caf\xC3\xA9.DAT"},
      {"in a folder beyond ASCII", "MEN\xA5\\CAF\x90.DAT", "men\xC3\xB1/Caf\xC3\xA9.dat"},
      {"a Greek letter and a sign", "\xE8\x9B.DAT", "\xCF\x86\xC2\xA2.dat"},
      {"in the bytes DOS gave it", "CAF\x90.DAT", "caf\x90.dat"},
  };
  for (const Case& c : cases) {
    ShopFolder shop;
    shop.WriteConfig({c.Named});
    shop.WriteLines(c.File, {"Found", "Rope=1"});
    Catalogue catalogue = Load(shop);
    EXPECT_EQ(catalogue.CategoryNames[1], "Found") << c.Name;
    // The names can be compared byte for byte because none of these QUORVEN.CFG files is valid
    // UTF-8, so their text is not converted. Blanks at the end are kept here although the search
    // passes over them.
    EXPECT_EQ(catalogue.CategoryFiles[1], c.Named) << c.Name;
  }

  // The name as written comes first; a letter without its accent is another letter.
  ShopFolder both;
  both.WriteConfig({"CAF\x90.DAT"});
  both.WriteLines("CAF\x90.DAT", {"As written"});
  both.WriteLines("CAF\xC3\x89.DAT", {"UTF-8"});
  EXPECT_EQ(Load(both).CategoryNames[1], "As written");
  ShopFolder plain;
  // The accented letter must not fall back to a plain E, so CAFE.DAT alone does not answer to the
  // name.
  plain.WriteConfig({"CAF\x90.DAT"});
  plain.WriteLines("CAFE.DAT", {"Plain"});
  EXPECT_EQ(LoadFailure(plain).Kind, FailureKind::FileNotFound);

  // A QUORVEN.CFG in UTF-8 finds its names in any letter case beyond ASCII too.
  ShopFolder utf8;
  utf8.WriteConfig({"Caf\xC3\xA9.dat"});
  utf8.WriteLines("CAF\xC3\x89.DAT", {"Found"});
  EXPECT_EQ(Load(utf8).CategoryNames[1], "Found");
}

TEST(LoadCatalogue, AMissingFileIsNotFoundAndTheHandlerCanNameIt) {
  {
    ShopFolder shop;
    FakeHost host;
    quorven::Run run(host);
    // TryLoad rather than LoadFailure, because ConfigOpened and Told are checked as well.
    std::optional<LoadingFailure> failure = TryLoad(run, shop);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Kind, FailureKind::FileNotFound);
    EXPECT_EQ(failure->File, "QUORVEN.CFG");
    EXPECT_FALSE(failure->ConfigOpened);
    EXPECT_EQ(failure->Told.File, (shop.Path() / "QUORVEN.CFG").string());
    EXPECT_EQ(failure->Told.Line, 0);
  }
  {
    ShopFolder shop;
    shop.WriteConfig({"A.DAT", "B.DAT", "lost file.dat  ", "D.DAT", "E.DAT"});
    // Each file has its own name as its title, so finding "B.DAT" as title 2 below shows that
    // category 2 was read before category 3 failed.
    for (const char* name : {"A.DAT", "B.DAT", "D.DAT", "E.DAT"}) shop.WriteLines(name, {name, "Rope=1"});
    FakeHost host;
    quorven::Run run(host);
    std::optional<LoadingFailure> failure = TryLoad(run, shop);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Kind, FailureKind::FileNotFound);
    EXPECT_TRUE(failure->ConfigOpened);
    // Category 3, named as written on line 6 of QUORVEN.CFG, where it is told.
    EXPECT_EQ(failure->File, "lost file.dat  ");
    EXPECT_EQ(failure->Told.File, (shop.Path() / "QUORVEN.CFG").string());
    EXPECT_EQ(failure->Told.Line, 6);
    EXPECT_EQ(run.Catalogue.CategoryFiles[3], "lost file.dat  ");  // exactly as written
    EXPECT_EQ(run.Catalogue.CategoryNames[2], "B.DAT");
  }
}

// A shop whose one category file is given, under the name ITEMS.DAT.
struct Broken {
  const char* what;
  std::vector<std::string> config;  // empty: the usual one naming ITEMS.DAT
  std::string items;                // the bytes of ITEMS.DAT
  FailureKind code;
  std::string file;
  // Counted from 1. It is 0 where no single line is at fault, as when the file ends too early.
  int line;
  std::string reason;
};

TEST(LoadCatalogue, RefusesWhatTheTablesCannotHoldNamingFileAndLine) {
  // One character over the limit of 255.
  std::string long_line(256, 'x');
  std::vector<std::string> many = {"COLOUR=10", "ACCENT=14", "x"};
  for (int i = 1; i <= 51; ++i) many.push_back("ITEMS.DAT");
  std::string fifty_one = "Many\r\n";
  // The title and 51 items make 52 lines. Each item line has 8 bytes with its CR LF, which is what
  // the next string cuts off to put a line of one blank in its place.
  for (int j = 1; j <= 51; ++j) fifty_one += "Item=1\r\n";
  // A line of blanks holds no item and yet is a line; only empty lines after
  // the last item are none.
  std::string fifty_and_blank = fifty_one.substr(0, fifty_one.size() - 8) + " \r\n";
  std::string blank_then_more = "Many\r\nItem=1\r\n\r\n";
  for (int j = 3; j <= 51; ++j) blank_then_more += "never offered\r\n";

  Broken cases[] = {
      {"51 categories", many, "T\r\n", FailureKind::CatalogueFormat, "QUORVEN.CFG", 54, "more than 50 category files"},
      {"no category",
       {"COLOUR=10", "ACCENT=14", "x"},
       "",
       FailureKind::CatalogueFormat,
       "QUORVEN.CFG",
       0,
       "no category file (needs at least 4 lines)"},
      {"long config line",
       {"COLOUR=10", "ACCENT=14", long_line, "ITEMS.DAT"},
       "T\r\n",
       FailureKind::CatalogueFormat,
       "QUORVEN.CFG",
       3,
       "line longer than 255 characters"},
      {"text colour",
       {"COLOUR=16", "ACCENT=14", "x", "ITEMS.DAT"},
       "T\r\n",
       FailureKind::CatalogueFormat,
       "QUORVEN.CFG",
       1,
       "text colour 16 is outside 0 to 15"},
      {"negative colour",
       {"COLOUR=-1", "ACCENT=14", "x", "ITEMS.DAT"},
       "T\r\n",
       FailureKind::CatalogueFormat,
       "QUORVEN.CFG",
       1,
       "text colour -1 is outside 0 to 15"},
      {"accent colour",
       {"COLOUR=15", "ACCENT=32", "x", "ITEMS.DAT"},
       "T\r\n",
       FailureKind::CatalogueFormat,
       "QUORVEN.CFG",
       2,
       "accent colour 32 is outside 0 to 31"},
      {"fields run out",
       {"COLOUR=15", "ACCENT=14", "\"not", "used\"", "ITEMS.DAT"},
       "T\r\n",
       FailureKind::CatalogueFormat,
       "QUORVEN.CFG",
       0,
       "file ends before category file name 2"},
      {"blank line before a name",
       {"COLOUR=15", "ACCENT=14", "x", "ITEMS.DAT", "", "ITEMS.DAT", ""},
       "T\r\n",
       FailureKind::BadFileName,
       "QUORVEN.CFG",
       5,
       "empty file name"},
      {"51 item lines", {}, fifty_one, FailureKind::CatalogueFormat, "ITEMS.DAT", 52, "more than 50 item lines"},
      {"51st line of blanks",
       {},
       fifty_and_blank,
       FailureKind::CatalogueFormat,
       "ITEMS.DAT",
       52,
       "more than 50 item lines"},
      {"long item line",
       {},
       "T\r\nRope=1\r\n" + long_line + "\r\n",
       FailureKind::CatalogueFormat,
       "ITEMS.DAT",
       3,
       "line longer than 255 characters"},
      {"51st line after the first empty one",
       {},
       blank_then_more,
       FailureKind::CatalogueFormat,
       "ITEMS.DAT",
       52,
       "more than 50 item lines"},
      {"long item line after the first empty one",
       {},
       "T\r\nRope=1\r\n\r\nnever offered\r\n" + long_line + "\r\n",
       FailureKind::CatalogueFormat,
       "ITEMS.DAT",
       5,
       "line longer than 255 characters"},
      {"long title",
       {},
       long_line + "\r\n",
       FailureKind::CatalogueFormat,
       "ITEMS.DAT",
       1,
       "field longer than 255 characters"},
      {"no equals",
       {},
       "T\r\nRope=1\r\nTorch\r\n",
       FailureKind::CatalogueFormat,
       "ITEMS.DAT",
       3,
       "item line has no \"=\""},
      {"hat first",
       {},
       "T\nRope=1\nTorch^x=1\n",
       FailureKind::CatalogueFormat,
       "ITEMS.DAT",
       3,
       "item line has \"^\" before \"=\""},
  };
  for (const Broken& c : cases) {
    ShopFolder shop;
    if (c.config.empty())
      shop.WriteConfig({"ITEMS.DAT"});
    else
      shop.WriteLines("QUORVEN.CFG", c.config);
    // Written for the broken QUORVEN.CFG cases too, so that a missing ITEMS.DAT cannot be the
    // cause of the failure.
    shop.Write("ITEMS.DAT", c.items);
    Failure failure = LoadFailure(shop);
    EXPECT_EQ(failure.Kind, c.code) << c.what;
    EXPECT_EQ(failure.File, c.file) << c.what;
    EXPECT_EQ(failure.Line, c.line) << c.what;
    EXPECT_EQ(failure.Reason, c.reason) << c.what;
  }
}

// Items are offered up to the first empty line, and only those are split into their parts. Later
// lines are stored as they stand: the one without "=" is item 3, because the empty line holds
// place 2. Their length and number are still limited, as the refused cases above show.
TEST(LoadCatalogue, OnlyOfferedItemLinesMustSplit) {
  ShopFolder shop;
  shop.WriteConfig({"ITEMS.DAT"});
  shop.WriteLines("ITEMS.DAT", {"T", "Rope=1", "", "no equals, never offered", "^odd=1"});
  Catalogue c = Load(shop);
  EXPECT_EQ(c.Item(1, 3), "no equals, never offered");
}

TEST(LoadCatalogue, FilesThatCannotBeReadEndWithTheirReason) {
  ShopFolder shop;
  // Needed only so that SUB exists as a folder.
  shop.WriteLines("SUB/A.DAT", {"A"});
  struct Case {
    std::string name;
    FailureKind code;
    std::string reason;
  } cases[] = {
      {"SUB", FailureKind::PathAccess, "is a directory"},
      {"NOWHERE\\A.DAT", FailureKind::PathAccess, "folder not found"},
      {"/proc/self/mem", FailureKind::DeviceIo, "read error: Input/output error"},  // nothing at its start
  };
  // QUORVEN.CFG is overwritten for each case in the same shop. A missing folder gives PathAccess,
  // unlike a missing file in a folder that exists, which gives FileNotFound. The /proc case can be
  // opened but not read, so it reaches the read error and needs Linux.
  for (const Case& c : cases) {
    shop.WriteConfig({c.name});
    Failure failure = LoadFailure(shop);
    EXPECT_EQ(failure.Kind, c.code) << c.name;
    EXPECT_EQ(failure.File, c.name);
    EXPECT_EQ(failure.Reason, c.reason) << c.name;
  }

  ShopFolder folder_config;
  // Write makes the folders in a name, so QUORVEN.CFG itself becomes a folder here.
  folder_config.Write("QUORVEN.CFG/x", "");
  FakeHost host;
  quorven::Run run(host);
  std::optional<LoadingFailure> failure = TryLoad(run, folder_config);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Kind, FailureKind::PathAccess);
  EXPECT_EQ(failure->File, "QUORVEN.CFG");
  EXPECT_FALSE(failure->ConfigOpened);
}

// Returns the failure of loading the shop as "kind\nfile\nreason", loaded as
// nobody: the superuser may read any file, so the case could not run as root
// otherwise.
std::string LoadFailureWithoutSuperuser(const ShopFolder& shop) {
  return testing::AsNobody([&] {
    FakeHost host;
    quorven::Run run(host);
    std::optional<Failure> failure = TryLoad(run, shop);
    // The kind is written as its number, and the test below builds its expected text in the same
    // way.
    return failure ? std::to_string(static_cast<int>(failure->Kind)) + "\n" + failure->File + "\n" + failure->Reason
                   : std::string("the catalogue loaded");
  });
}

TEST(LoadCatalogue, AFileThatMayNotBeReadIsRefused) {
  namespace fs = std::filesystem;
  ShopFolder shop;
  shop.WriteConfig({"SECRET.DAT"});
  shop.WriteLines("SECRET.DAT", {"Secret", "Rope=1"});
  // Takes the right to read from the owner as well. The folder was made by mkdtemp for its owner
  // alone, so without the rights added below, nobody could not even reach QUORVEN.CFG. The
  // ShopFolder destructor gives the owner's rights back before it removes the files.
  fs::permissions(shop.Path() / "SECRET.DAT", fs::perms::none);
  // Anyone may search the folder and read QUORVEN.CFG: only SECRET.DAT is refused.
  fs::permissions(shop.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  EXPECT_EQ(LoadFailureWithoutSuperuser(shop),
            std::to_string(static_cast<int>(FailureKind::PermissionDenied)) + "\nSECRET.DAT\npermission denied");
}

TEST(LoadCatalogue, TheSampleShopLoads) {
  FakeHost host;
  quorven::Run run(host);
  run.ShopFolder = std::filesystem::path(QUORVEN_SOURCE_DIR) / "examples" / "shop";
  // Called without TryLoad: a failure to load is thrown out of the test, which fails it at once.
  LoadCatalogue(run);
  const Catalogue& c = run.Catalogue;
  EXPECT_GE(c.CategoryCount, 8);
  EXPECT_LT(c.ForeColor, 16);
  int most_items = 0;
  for (int i = 1; i <= c.CategoryCount; ++i) {
    EXPECT_FALSE(c.CategoryNames[i].empty()) << i;
    EXPECT_LT(c.CategoryNames[i].size(), 32u) << c.CategoryNames[i];
    int items = 0;
    // The limit is tested first, so a full category never asks for an item past the last place.
    while (items < kMaxItems && !c.Item(i, items + 1).empty()) {
      ++items;
      ItemParts parts = SplitItemLine(c.Item(i, items));
      EXPECT_LE(parts.Name.size(), 24u) << c.Item(i, items);
      EXPECT_FALSE(parts.Price.empty()) << c.Item(i, items);
    }
    // Nothing may follow the first empty item, so the sample shop has no lines that are stored but
    // never offered.
    for (int j = items + 1; j <= kMaxItems; ++j) EXPECT_EQ(c.Item(i, j), "") << c.CategoryFiles[i];
    most_items = std::max(most_items, items);
  }
  // Both bounds apply to the largest category only; smaller ones may have fewer items.
  EXPECT_GT(most_items, 19);
  EXPECT_LE(most_items, 38);

  // Every file is plain ASCII with CR LF line ends.
  for (const auto& entry : std::filesystem::directory_iterator(run.ShopFolder)) {
    // Binary mode keeps CR LF as it is on disk, on any platform.
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t k = 0; k < bytes.size(); ++k) {
      unsigned char ch = static_cast<unsigned char>(bytes[k]);
      EXPECT_TRUE((ch >= 32 && ch < 127) || ch == '\r' || ch == '\n') << entry.path() << " byte " << k;
      // Each LF needs a CR just before it and each CR an LF just after it, so "\r\r\n" fails at
      // its first byte. The tests on k keep the look at a neighbour inside the string at both
      // ends.
      bool line_end_ok = (ch != '\n' || (k > 0 && bytes[k - 1] == '\r')) &&
                         (ch != '\r' || (k + 1 < bytes.size() && bytes[k + 1] == '\n'));
      EXPECT_TRUE(line_end_ok) << entry.path() << " byte " << k;
    }
  }
}

}  // namespace
}  // namespace quorven
