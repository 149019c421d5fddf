// Checking a whole shop: each step of the loading taken on its own, a failure
// noted where the loader would end the run, and the reading carried on.
#include "catalogue/check_shop.h"

#include <optional>
#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/shop_rules.h"
#include "catalogue/text_file.h"
#include "console/failure.h"

namespace quorven {
namespace {

class Checker {
 public:
  explicit Checker(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::vector<Problem> Run() {
    std::optional<TextFile> config = Open(kConfigFileName, kConfigFileName, 0);
    if (!config) return std::move(problems_);
    std::vector<std::pair<std::string, int>> names = ReadConfig(*config);
    for (const auto& [name, line] : names) CheckCategory(name, line);
    return std::move(problems_);
  }

 private:
  // One problem a line: a line too long is read twice, as a line when the lines
  // are counted and as a field after that, and is told once.
  void Note(std::string file, int line, std::string reason) {
    for (const Problem& known : problems_)
      if (line > 0 && known.Line == line && known.File == file) return;
    problems_.push_back(Problem{std::move(file), line, std::move(reason)});
  }
  void Note(const Failure& failure) { Note(failure.File, failure.Line, failure.Reason); }

  // The file's text, or nothing when it cannot be found or read. A category
  // file's trouble is told on the line of QUORVEN.CFG that names it.
  std::optional<TextFile> Open(const std::string& name, const std::string& named_in, int line) {
    try {
      OpenedFile file(FindShopFile(folder_, name), name);
      return TextFile(name, file.ReadAll());
    } catch (const Failure& failure) {
      if (line == 0)
        Note(failure.File, 0, failure.Reason);
      else
        Note(named_in, line, name + ": " + failure.Reason);
      return std::nullopt;
    }
  }

  // A line or field read; one too long is noted, is read past, and gives nothing.
  template <typename Read>
  std::optional<std::string> Take(Read read) {
    try {
      return read();
    } catch (const Failure& failure) {
      Note(failure);
      return std::nullopt;
    }
  }

  void CheckColour(TextFile& config, const char* what, int highest) {
    int line = config.Line();
    std::optional<std::string> field = Take([&] { return config.ReadField(); });
    if (!field) return;
    int colour = ColourFromField(*field);
    if (colour < 0 || colour > highest)
      Note(config.Name(), line,
           std::string(what) + " " + std::to_string(colour) + " is outside 0 to " + std::to_string(highest));
  }

  // The category file names with the lines they stand on.
  std::vector<std::pair<std::string, int>> ReadConfig(TextFile& config) {
    int lines = 0;
    while (!config.AtEnd()) {
      Take([&] { return config.ReadLine(); });
      ++lines;
      if (lines == kConfigHeaderLines + kMaxCategories + 1) Note(config.Name(), lines, "more than 50 category files");
    }
    if (lines <= kConfigHeaderLines) Note(config.Name(), 0, "no category file (needs at least 4 lines)");

    config.Rewind();
    std::vector<std::pair<std::string, int>> names;
    const char* headers[] = {"text colour", "accent colour", "line 3"};
    for (int k = 0; k < kConfigHeaderLines; ++k) {
      if (config.AtEnd()) {
        if (lines > kConfigHeaderLines) Note(config.Name(), 0, std::string("file ends before ") + headers[k]);
        return names;
      }
      if (k == 0) CheckColour(config, headers[k], kHighestForeColor);
      if (k == 1) CheckColour(config, headers[k], kHighestAccentColor);
      if (k == 2) Take([&] { return config.ReadField(); });
    }
    for (int i = 1; i <= lines - kConfigHeaderLines; ++i) {
      if (config.AtEnd()) {
        Note(config.Name(), 0, "file ends before category file name " + std::to_string(i));
        break;
      }
      int line = config.Line();
      std::optional<std::string> name = Take([&] { return config.ReadField(); });
      if (name && name->empty())
        Note(config.Name(), line, "empty file name");
      else if (name)
        names.emplace_back(*name, line);
    }
    return names;
  }

  void CheckCategory(const std::string& name, int named_on) {
    std::optional<TextFile> file = Open(name, kConfigFileName, named_on);
    if (!file) return;
    Take([&] { return file->ReadField(); });  // the title
    bool offered = true;                      // the screen offers the items before the first empty line
    for (int j = 1; !file->AtEnd(); ++j) {
      int line = file->Line();
      if (j > kMaxItems) {
        Note(name, line, "more than 50 item lines");
        return;
      }
      std::optional<std::string> item = Take([&] { return file->ReadLine(); });
      if (item && item->empty()) offered = false;
      if (!offered || !item) continue;
      std::string fault = ItemLineFault(*item);
      if (!fault.empty()) Note(name, line, fault);
    }
  }

  std::filesystem::path folder_;
  std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> CheckShop(const std::filesystem::path& folder) { return Checker(folder).Run(); }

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
