// The reading rules of the shop's text files: lines, fields, the end of a file,
// and names found regardless of letter case.
#include "catalogue/text_file.h"

#include <gtest/gtest.h>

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
