// A temporary shop folder for one test: files written with the exact bytes given,
// removed again when the test ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quorven::testing {

class ShopFolder {
 public:
  ShopFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorven-shop-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }

  ~ShopFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Entries a test made unreadable are opened up again so that they can be removed.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }

  ShopFolder(const ShopFolder&) = delete;
  ShopFolder& operator=(const ShopFolder&) = delete;

  // Writes a file (making the folders in its name), bytes exactly as given.
  void Write(const std::string& name, std::string_view bytes) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }

  // Writes the lines, each ended by CR LF.
  void WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    Write(name, bytes);
  }

  // QUORVEN.CFG with the colours 10 and 14 and the given category file names.
  void WriteConfig(const std::vector<std::string>& files) const {
    std::vector<std::string> lines = {"COLOUR=10", "ACCENT=14", "CATEGORY FILES"};
    lines.insert(lines.end(), files.begin(), files.end());
    WriteLines("QUORVEN.CFG", lines);
  }

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace quorven::testing
