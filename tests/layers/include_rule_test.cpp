// The layers' include rule, read off the sources: a file of a layer of src/
// includes only headers of its own layer and of the layers below it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace quorven {
namespace {

namespace fs = std::filesystem;

// Each layer with the layers it stands on; it may include those and all they
// stand on. "version" is the generated version.h. The terminal and the
// printing stand beside the system's layers, on the console alone, and never
// on each other; the host joins the two.
const std::map<std::string, std::vector<std::string>> kStandsOn = {
    {"console", {}},
    {"catalogue", {"console"}},
    {"money", {"console"}},
    {"purse", {"money"}},
    {"run", {"catalogue", "money", "version"}},
    {"screens", {"run"}},
    {"report", {"screens"}},
    {"frame", {"report"}},
    {"terminal", {"console"}},
    {"printing", {"console"}},
    {"command_line", {"printing", "version"}},
    {"host", {"terminal", "printing"}},
};

// Returns the layer with every layer below it.
std::set<std::string> Reach(const std::string& layer) {
  std::set<std::string> reached = {layer};
  auto below = kStandsOn.find(layer);
  if (below == kStandsOn.end()) return reached;
  for (const std::string& next : below->second) reached.merge(Reach(next));
  return reached;
}

// Returns the layer a header of an include belongs to: its first folder, or
// "version" for version.h; empty for any other header.
std::string LayerOf(const std::string& header) {
  if (header == "version.h") return "version";
  const std::string folder = header.substr(0, header.find('/'));
  return kStandsOn.count(folder) != 0 && folder != header ? folder : "";
}

// Returns every include of the layers' files under the root (src/) that breaks
// the rule, as "path:line: problem", in the order of the paths. Files at the
// root itself (main.cpp, the program) may include any layer.
std::vector<std::string> IncludesAgainstTheRule(const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])");
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().parent_path() != root) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> problems;
  for (const fs::path& file : files) {
    const fs::path relative = fs::relative(file, root);
    const std::string layer = relative.begin()->string();
    if (kStandsOn.count(layer) == 0) {
      problems.push_back(relative.string() + ": " + layer + " is no layer the rule knows");
      continue;
    }
    const std::set<std::string> reach = Reach(layer);
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch include;
      if (!std::regex_search(text, include, kInclude)) continue;
      const std::string header = include[2];
      const std::string to = LayerOf(header);
      const std::string where = relative.string() + ":" + std::to_string(line) + ": ";
      // A quoted header is the system's own, named from the top of src/; a
      // relative name would slip past the layers' include folders.
      if (to.empty() && include[1] == "\"")
        problems.push_back(where + "\"" + header + "\" names no layer");
      else if (!to.empty() && reach.count(to) == 0)
        problems.push_back(where + layer + " may not include \"" + header + "\" of " + to);
    }
  }
  return problems;
}

TEST(Layers, EveryIncludeOfTheSystemRunsDownward) {
  const fs::path src = fs::path(QUORVEN_SOURCE_DIR) / "src";
  EXPECT_EQ(IncludesAgainstTheRule(src), std::vector<std::string>{});
}

// A tree of sources with one include of each kind the rule refuses, beside
// includes it allows.
TEST(Layers, TheCheckTellsEachIncludeAgainstTheRule) {
  std::string pattern = (fs::temp_directory_path() / "quorven-layers-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  auto write = [&](const std::string& name, const std::string& text) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name) << text;
  };
  write("main.cpp", "#include \"terminal/terminal.h\"\n#include \"frame/run_program.h\"\n");
  write("console/a.h",
        "#pragma once\n#include <string>\n#include \"console/keys.h\"\n#include \"catalogue/catalogue.h\"\n");
  write("catalogue/b.cpp", "#include \"console/console.h\"\n#include \"money/purchase_list.h\"\n");
  write("money/c.cpp", "// #include \"run/run_state.h\" is only a comment\n#include \"version.h\"\n");
  write("screens/d.cpp", "#include \"../report/purchases_report.h\"\n  #  include <frame/run_program.h>\n");
  write("terminal/e.cpp",
        "#include \"console/host.h\"\n#include \"run/run_state.h\"\n#include \"printing/spooler.h\"\n");
  write("frame/f.cpp", "#include \"console/cp437.h\"\n#include \"printing/spooler.h\"\n#include \"cp437.h\"\n");
  write("shop/g.cpp", "#include \"console/console.h\"\n");
  const std::vector<std::string> problems = IncludesAgainstTheRule(root);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "catalogue/b.cpp:2: catalogue may not include \"money/purchase_list.h\" of money",
                          "console/a.h:4: console may not include \"catalogue/catalogue.h\" of catalogue",
                          "frame/f.cpp:2: frame may not include \"printing/spooler.h\" of printing",
                          "frame/f.cpp:3: \"cp437.h\" names no layer",
                          "money/c.cpp:2: money may not include \"version.h\" of version",
                          "screens/d.cpp:1: \"../report/purchases_report.h\" names no layer",
                          "screens/d.cpp:2: screens may not include \"frame/run_program.h\" of frame",
                          "shop/g.cpp: shop is no layer the rule knows",
                          "terminal/e.cpp:2: terminal may not include \"run/run_state.h\" of run",
                          "terminal/e.cpp:3: terminal may not include \"printing/spooler.h\" of printing",
                      }));
}

}  // namespace
}  // namespace quorven
