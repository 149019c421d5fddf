// The reading rules of the shop's text files: lines, fields, the end of a file,
// and names found regardless of letter case.
#include "catalogue/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/shop_folder.h"
#include "console/failure.h"

namespace quorven {
namespace {

using testing::ShopFolder;
using Texts = std::vector<std::string>;

Texts AllLines(const std::string& bytes) {
  TextFile file("T.DAT", bytes);
  Texts lines;
  while (!file.AtEnd()) lines.push_back(file.ReadLine());
  return lines;
}

Texts AllFields(const std::string& bytes) {
  TextFile file("T.DAT", bytes);
  Texts fields;
  while (!file.AtEnd()) fields.push_back(file.ReadField());
  return fields;
}

TEST(TextFile, LineReading) {
  struct Case {
    std::string bytes;
    Texts lines;
  } cases[] = {
      {"Rope=1\r\nOil=.1\r\n", {"Rope=1", "Oil=.1"}},
      {"Rope=1\r\nOil=.1", {"Rope=1", "Oil=.1"}},  // a last line without CR LF
      {"Rope=1\nOil=.1\n", {"Rope=1", "Oil=.1"}},  // LF alone ends a line
      {"A\r\n\n\nB", {"A", "B"}},                  // line feeds after the CR are skipped
      {"A\r\n\r\nB\r\n", {"A", "", "B"}},          // an empty line
      {"A\n\nB", {"A", "", "B"}},
      {"A\r\rB", {"A", "", "B"}},
      {"\r\n", {""}},
      {"", {}},
      {"  Pole, long = 1 ^x\r\n", {"  Pole, long = 1 ^x"}},  // blanks and commas kept
      {"A\r\nB\x1A"
       "C\r\nD\r\n",
       {"A", "B"}},  // Ctrl-Z ends the file
      {"\x1A"
       "A\r\n",
       {}},
      {"A\r\n\x1A", {"A"}},
      {"A\tB\r\n", {"A\tB"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllLines(c.bytes), c.lines) << ::testing::PrintToString(c.bytes);
}

TEST(TextFile, FieldReading) {
  struct Case {
    std::string bytes;
    Texts fields;
  } cases[] = {
      {"  Weapons  \r\nX", {"Weapons  ", "X"}},  // leading blanks dropped, trailing kept
      {"Arms, Armour\r\nX", {"Arms", "Armour", "X"}},
      {"\r\nX", {"", "X"}},  // an empty line gives an empty field
      {"A\nB\n", {"A", "B"}},
      {"A\r\n\n\nB", {"A", "B"}},
      {"A,,B", {"A", "", "B"}},
      {"\"A, B\"  ,C", {"A, B", "C"}},
      {"\"A\r\nB\"\r\nC", {"A\r\nB", "C"}},  // a quoted field runs over line ends
      {"\"A\" \t\r\nC", {"A", "C"}},         // blanks, tabs and one line end after the quote
      {"\"A\" ,\r\nC", {"A", "", "C"}},      // only one comma or line end is skipped
      {"\"A\"B,C", {"A", "B", "C"}},
      {"  \"A\"", {"A"}},
      {"\"ABC", {"ABC"}},    // an unclosed quote runs to the end
      {"ABC", {"ABC"}},      // a field running into the end is taken as read
      {"\tA\r\n", {"\tA"}},  // only blanks are skipped
      {"A\x1A,B\r\n", {"A"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllFields(c.bytes), c.fields) << ::testing::PrintToString(c.bytes);
}

TEST(TextFile, FieldsAndLinesMix) {
  // The title is a field, the rest of its line the first item line.
  TextFile file("T.DAT", "Tools, Hardware\r\nNail=.01\r\n");
  EXPECT_EQ(file.ReadField(), "Tools");
  EXPECT_EQ(file.Line(), 1);
  EXPECT_EQ(file.ReadLine(), " Hardware");
  EXPECT_EQ(file.Line(), 2);
  EXPECT_EQ(file.ReadLine(), "Nail=.01");
  EXPECT_TRUE(file.AtEnd());
  file.Rewind();
  EXPECT_EQ(file.ReadLine(), "Tools, Hardware");
}

TEST(TextFile, LinesAndFieldsOfMoreThan255CharactersAreRefusedWithTheirLine) {
  std::string longest(255, 'x');
  EXPECT_EQ(AllLines("A\r\n" + longest + "\r\n"), (Texts{"A", longest}));
  EXPECT_EQ(AllFields(longest), (Texts{longest}));

  auto failure_of = [](auto read) -> Failure {
    try {
      read();
    } catch (const Failure& failure) {
      return failure;
    }
    return Failure(FailureKind::DeviceIo, "", "nothing was refused");
  };
  Failure line = failure_of([&] { AllLines("A\r\nB\nC\r\n\n" + longest + "x\r\n"); });
  EXPECT_EQ(line.Kind, FailureKind::CatalogueFormat);
  EXPECT_EQ(line.File, "T.DAT");
  EXPECT_EQ(line.Line, 4);  // the LFs after a CR belong to its line end
  EXPECT_EQ(line.Reason, "line longer than 255 characters");

  Failure field = failure_of([&] { AllFields("A\r\n\"" + longest + "\r\n\""); });
  EXPECT_EQ(field.Kind, FailureKind::CatalogueFormat);
  EXPECT_EQ(field.Line, 2);
  EXPECT_EQ(field.Reason, "field longer than 255 characters");
}

// The beginning of a file longer than any shop file: the read that runs into
// where its bytes stop is refused by the limit the file passed there.
TEST(TextFile, ACutFileIsRefusedByTheLimitItPassed) {
  const std::string file_too_long =
      "file longer than " + std::to_string(kMaxShopFileBytes) + " bytes, more than a shop file holds";
  struct Case {
    std::string bytes;
    bool fields;
    Texts read;  // what was read before the refusal
    int line;
    std::string reason;
  } cases[] = {
      {"A\r\n" + std::string(300, 'x'), false, {"A"}, 2, "line longer than 255 characters"},
      {std::string(300, 'x'), true, {}, 1, "field longer than 255 characters"},
      {"\"" + std::string(300, 'x'), true, {}, 1, "field longer than 255 characters"},
      // Blanks before a field are no part of it, but of its line.
      {"A\r\n" + std::string(300, ' '), true, {"A"}, 2, "line longer than 255 characters"},
      // Short lines: only the size is beyond the limits.
      {"A\r\nBC", false, {"A"}, 2, file_too_long},
      {"A\r\nB\r\n", false, {"A"}, 3, file_too_long},
      {"A\r\n\n\n\n", false, {}, 2, file_too_long},
  };
  for (const Case& c : cases) {
    TextFile file("T.DAT", c.bytes, true);
    Texts read;
    std::optional<Failure> refused;
    try {
      while (!file.AtEnd()) read.push_back(c.fields ? file.ReadField() : file.ReadLine());
    } catch (const Failure& failure) {
      refused = failure;
    }
    const std::string shown = ::testing::PrintToString(c.bytes.substr(0, 12));
    EXPECT_EQ(read, c.read) << shown;
    ASSERT_TRUE(refused) << shown;
    EXPECT_EQ(refused->Kind, FailureKind::CatalogueFormat) << shown;
    EXPECT_EQ(refused->Line, c.line) << shown;
    EXPECT_EQ(refused->Reason, c.reason) << shown;
    EXPECT_TRUE(file.AtEnd()) << shown;  // nothing is read past where the bytes stop
    EXPECT_TRUE(file.Cut());
  }
  // A Ctrl-Z ends the file before it is cut.
  TextFile marked("T.DAT", "A\r\n\x1A" + std::string(300, 'x'), true);
  EXPECT_FALSE(marked.Cut());
  EXPECT_EQ(marked.ReadLine(), "A");
  EXPECT_TRUE(marked.AtEnd());
}

// However large the file, no more is read than one byte past the longest shop file.
TEST(OpenedFile, ReadsNoFurtherThanAShopFileCanBeLong) {
  constexpr off_t kGigabyte = off_t{1} << 30;
  struct Case {
    std::string head;  // the first bytes; the rest of the file is zeros
    off_t size;
    size_t read;
    bool cut;
  } cases[] = {
      {"T\r\nRope=1\r\n", kGigabyte, kMaxShopFileBytes + 1, true},
      {"T\r\n", static_cast<off_t>(kMaxShopFileBytes), kMaxShopFileBytes, false},
      {"T\r\n", static_cast<off_t>(kMaxShopFileBytes + 1), kMaxShopFileBytes + 1, true},
      {"T\r\n\x1A", kGigabyte, 3, false},
  };
  // UTF-8 of two bytes a character, once from an odd and once from an even
  // place: where the cut would leave half a character, that half is dropped.
  const std::string e_acute = "\xC3\xA9";
  std::string pairs;
  for (size_t k = 0; k < kMaxShopFileBytes; ++k) pairs += e_acute;
  const size_t most = kMaxShopFileBytes + 1;
  const struct {
    std::string head;
    size_t read;
  } utf8_cases[] = {{"T\r\n", most - (most - 3) % 2}, {"T\r\nx", most - (most - 4) % 2}};
  for (const auto& c : utf8_cases) {
    ShopFolder shop;
    shop.Write("BIG.DAT", c.head + pairs);
    OpenedFile file(shop.Path() / "BIG.DAT", "BIG.DAT");
    std::string bytes = file.ReadAll();
    EXPECT_EQ(bytes.size(), c.read) << c.head.size();
    EXPECT_TRUE(file.Cut());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), e_acute) << c.head.size();
  }
  for (const Case& c : cases) {
    ShopFolder shop;
    shop.Write("BIG.DAT", c.head);
    // Sparse: the gigabyte takes no room on the disk.
    ASSERT_EQ(::truncate((shop.Path() / "BIG.DAT").c_str(), c.size), 0);
    OpenedFile file(shop.Path() / "BIG.DAT", "BIG.DAT");
    std::string bytes = file.ReadAll();
    EXPECT_EQ(bytes.size(), c.read) << c.size;
    EXPECT_EQ(bytes.substr(0, c.head.size()), c.head.substr(0, c.read)) << c.size;
    EXPECT_EQ(file.Cut(), c.cut) << c.size;
  }
}

TEST(FindShopFile, FindsDosNamesRegardlessOfCaseComponentByComponent) {
  ShopFolder shop;
  shop.Write("WEAPONS.DAT", "W");
  shop.Write("Sub/Armour.dat", "A");
  shop.Write("exact.dat", "lower");
  shop.Write("EXACT.DAT", "upper");
  const auto& folder = shop.Path();
  EXPECT_EQ(FindShopFile(folder, "WEAPONS.DAT"), folder / "WEAPONS.DAT");
  EXPECT_EQ(FindShopFile(folder, "weapons.dat"), folder / "WEAPONS.DAT");
  EXPECT_EQ(FindShopFile(folder, "SUB\\ARMOUR.DAT"), folder / "Sub" / "Armour.dat");
  EXPECT_EQ(FindShopFile(folder, "sub/armour.DAT"), folder / "Sub" / "Armour.dat");
  EXPECT_EQ(FindShopFile(folder, "exact.dat"), folder / "exact.dat");  // as written wins
  EXPECT_EQ(FindShopFile(folder, "EXACT.DAT"), folder / "EXACT.DAT");
  EXPECT_EQ(FindShopFile(folder, "Exact.Dat"), folder / "EXACT.DAT");  // the first in byte order
}

TEST(FindShopFile, BlanksAtTheEndOfANameCountOnlyWhereTheFileHasThem) {
  ShopFolder shop;
  shop.Write("A.DAT", "A");
  shop.Write("SUB/B.DAT", "B");
  shop.Write("C.DAT  ", "C with blanks");
  shop.Write("C.DAT", "C");
  const auto& folder = shop.Path();
  EXPECT_EQ(FindShopFile(folder, "A.DAT  "), folder / "A.DAT");
  EXPECT_EQ(FindShopFile(folder, "a.dat "), folder / "A.DAT");
  EXPECT_EQ(FindShopFile(folder, "sub\\b.dat   "), folder / "SUB" / "B.DAT");
  EXPECT_EQ(FindShopFile(folder, "C.DAT  "), folder / "C.DAT  ");  // as written wins
  for (const std::string name : {"D.DAT  ", "   "}) {
    try {
      FindShopFile(folder, name);
      ADD_FAILURE() << "'" << name << "' was found";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Kind, FailureKind::FileNotFound);
      EXPECT_EQ(failure.File, name);  // told as written
    }
  }
}

// A run lists each folder once: a file that comes after its folder was listed
// is found by its exact name only, however many names are looked for.
TEST(FindShopFile, ListsEachFolderOnceForAllTheNamesOfARun) {
  ShopFolder shop;
  shop.Write("WEAPONS.DAT", "W");
  shop.Write("Sub/Armour.dat", "A");
  const auto& folder = shop.Path();
  FolderListings listings;
  EXPECT_EQ(FindShopFile(folder, "weapons.dat", listings), folder / "WEAPONS.DAT");
  EXPECT_EQ(FindShopFile(folder, "SUB\\ARMOUR.DAT", listings), folder / "Sub" / "Armour.dat");
  shop.Write("GEAR.DAT", "G");
  shop.Write("Sub/Tack.dat", "T");
  EXPECT_THROW(FindShopFile(folder, "gear.dat", listings), Failure);
  EXPECT_THROW(FindShopFile(folder, "sub/TACK.DAT", listings), Failure);
  EXPECT_EQ(FindShopFile(folder, "GEAR.DAT", listings), folder / "GEAR.DAT");
  EXPECT_EQ(FindShopFile(folder, "Sub/Tack.dat", listings), folder / "Sub" / "Tack.dat");
  // Another run lists afresh.
  EXPECT_EQ(FindShopFile(folder, "gear.dat"), folder / "GEAR.DAT");
}

TEST(FindShopFile, TellsAMissingFileFromAMissingFolderAndABadName) {
  ShopFolder shop;
  shop.Write("SUB/A.DAT", "A");
  shop.Write("PLAIN.DAT", "P");
  struct Case {
    std::string name;
    FailureKind code;
    std::string reason;
  } cases[] = {
      {"B.DAT", FailureKind::FileNotFound, "not found"},
      {"SUB\\B.DAT", FailureKind::FileNotFound, "not found"},
      {"C:\\SHOP\\A.DAT", FailureKind::FileNotFound, "not found"},  // no drive letters here
      {"NOSUCH\\A.DAT", FailureKind::PathAccess, "folder not found"},
      {"PLAIN.DAT\\A.DAT", FailureKind::PathAccess, "folder not found"},
      {"", FailureKind::BadFileName, "empty file name"},
      {std::string("A\0.DAT", 6), FailureKind::BadFileName, "bad file name"},
  };
  for (const Case& c : cases) {
    try {
      FindShopFile(shop.Path(), c.name);
      ADD_FAILURE() << c.name << " was found";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Kind, c.code) << c.name;
      EXPECT_EQ(failure.Reason, c.reason) << c.name;
      EXPECT_EQ(failure.File, c.name);
    }
  }
}

}  // namespace
}  // namespace quorven
