// Checking a whole shop: the shop reader's walk with every problem it tells
// noted, in order, instead of ending the run.
#include "catalogue/check_shop.h"

#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/item_line.h"
#include "catalogue/read_shop.h"
#include "console/cp437.h"
#include "console/failure.h"

namespace quorven {
namespace {

class ProblemList : public ShopListener {
 public:
  // One problem a line: a line too long is read twice, as a line when the lines
  // are counted and as a field after that, and is told once.
  void Problem(const Failure& /*problem*/, const quorven::Problem& told) override {
    for (const quorven::Problem& known : problems_)
      if (told.Line > 0 && !known.Warning && known.Line == told.Line && known.File == told.File) return;
    problems_.push_back(told);
  }

  bool WantsWarnings() const override { return true; }
  void Warning(const quorven::Problem& told) override { problems_.push_back(told); }

  std::vector<quorven::Problem> Take() { return std::move(problems_); }

 private:
  std::vector<quorven::Problem> problems_;
};

}  // namespace

std::vector<Problem> CheckShop(const std::filesystem::path& folder) {
  Catalogue unused;
  return CheckShop(folder, unused);
}

std::vector<Problem> CheckShop(const std::filesystem::path& folder, Catalogue& shop) {
  ProblemList problems;
  ReadShop(folder, shop, problems);
  return problems.Take();
}

bool SellsItem(const Catalogue& shop, std::string_view title, float number, std::string_view name) {
  // As the screens offer them: categories up to the first empty title, items
  // up to the first empty line.
  auto lists = [&](int category) {
    if (category < 1 || static_cast<size_t>(category) >= shop.ItemTable.size()) return false;
    for (int item = 1; item <= kMaxItems && !shop.Item(category, item).empty(); ++item)
      if (ItemName(shop.Item(category, item)) == name) return true;
    return false;
  };
  int offered = 0;
  while (offered < kMaxCategories && !shop.CategoryNames[offered + 1].empty()) ++offered;
  for (int category = 1; category <= offered; ++category)
    if (shop.CategoryNames[category] == title && lists(category)) return true;
  return number >= 1 && number <= static_cast<float>(offered) &&
         number == static_cast<float>(static_cast<int>(number)) && lists(static_cast<int>(number));
}

std::string ShownFileName(std::string_view name) {
  std::string shown;
  for (size_t position = 0; position < name.size();) {
    const size_t start = position;
    char32_t character;
    if (!DecodeUtf8(name, position, character))
      AppendUtf8(shown, Cp437Glyph(static_cast<unsigned char>(name[position++])));
    else if (character < 32 || (character >= 127 && character < 160))
      shown += '?';
    else
      shown.append(name.substr(start, position - start));
  }
  return shown;
}

std::string ShownShopText(std::string_view text) {
  // A byte from 128 up goes out as the glyph it shows on the screen, never as
  // itself: that could be a C1 control or a broken sequence on the terminal.
  std::string shown;
  for (char c : text) {
    unsigned char code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127)
      shown += '?';
    else
      AppendUtf8(shown, Cp437Glyph(code));
  }
  return shown;
}

std::string ProblemLine(const Problem& problem) {
  std::string text = ShownFileName(problem.File);
  if (problem.Line > 0) text += ":" + std::to_string(problem.Line);
  text += problem.Warning ? ": warning: " : ": error: ";
  return text + ShownShopText(problem.Reason);
}

std::string CheckReport(const std::vector<Problem>& problems) {
  if (problems.empty()) return "quorven: no problems found\n";
  std::string report;
  int warnings = 0;
  for (const Problem& problem : problems) {
    report += ProblemLine(problem) + "\n";
    warnings += problem.Warning ? 1 : 0;
  }
  int errors = static_cast<int>(problems.size()) - warnings;
  auto counted = [](int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
  };
  return report + "quorven: " + counted(errors, "error") + ", " + counted(warnings, "warning") + "\n";
}

}  // namespace quorven
