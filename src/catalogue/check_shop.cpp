// Checking a whole shop: the shop reader's walk with every problem it tells
// noted, in order, instead of ending the run.
#include "catalogue/check_shop.h"

#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/read_shop.h"
#include "console/cp437.h"
#include "console/failure.h"

namespace quorven {
namespace {

class ProblemList : public ShopListener {
 public:
  void Problem(const Failure& problem, int named_on) override {
    // A category file that cannot be found or read is told where it is named.
    if (named_on > 0)
      Note(kConfigFileName, named_on, problem.File + ": " + problem.Reason);
    else
      Note(problem.File, problem.Line, problem.Reason);
  }

  bool WantsWarnings() const override { return true; }
  void Warning(const std::string& file, int line, const std::string& reason) override {
    problems_.push_back(quorven::Problem{file, line, reason, true});
  }

  std::vector<quorven::Problem> Take() { return std::move(problems_); }

 private:
  // One problem a line: a line too long is read twice, as a line when the lines
  // are counted and as a field after that, and is told once.
  void Note(std::string file, int line, std::string reason) {
    for (const quorven::Problem& known : problems_)
      if (line > 0 && !known.Warning && known.Line == line && known.File == file) return;
    problems_.push_back(quorven::Problem{std::move(file), line, std::move(reason)});
  }

  std::vector<quorven::Problem> problems_;
};

}  // namespace

std::vector<Problem> CheckShop(const std::filesystem::path& folder) {
  Catalogue unused;
  ProblemList problems;
  ReadShop(folder, unused, problems);
  return problems.Take();
}

std::string ProblemLine(const Problem& problem) {
  std::string text = problem.File;
  if (problem.Line > 0) text += ":" + std::to_string(problem.Line);
  text += problem.Warning ? ": warning: " : ": error: ";
  text += problem.Reason;
  // A byte from 128 up goes out as the glyph it shows on the screen, never as
  // itself: that could be a C1 control or a broken sequence on the terminal.
  std::string out;
  for (char c : text) {
    unsigned char code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127)
      out += '?';
    else
      AppendUtf8(out, Cp437Glyph(code));
  }
  return out;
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
