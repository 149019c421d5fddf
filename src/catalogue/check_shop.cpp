// Checking a whole shop: the shop reader's walk with every problem it tells
// noted, in order, instead of ending the run.
#include "catalogue/check_shop.h"

#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/read_shop.h"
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

  std::vector<quorven::Problem> Take() { return std::move(problems_); }

 private:
  // One problem a line: a line too long is read twice, as a line when the lines
  // are counted and as a field after that, and is told once.
  void Note(std::string file, int line, std::string reason) {
    for (const quorven::Problem& known : problems_)
      if (line > 0 && known.Line == line && known.File == file) return;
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
  text += ": " + problem.Reason;
  // Only printable ASCII goes out: a byte from 128 up may be a C1 control or a
  // broken UTF-8 sequence on the terminal that shows it.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '?';
  return text;
}

}  // namespace quorven
