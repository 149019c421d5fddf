// Temporary shop folders for runs of the real program: files written with DOS
// line ends, removed with the folder at the end of the test.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quorven::e2e {

// The lines joined, each ended by CR LF.
std::string DosLines(std::initializer_list<std::string_view> lines);

class TempFolder {
 public:
  TempFolder();   // a new empty folder under the system's temporary folder
  ~TempFolder();  // removes it with everything in it
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void WriteFile(const std::string& name, std::string_view content) const;

 private:
  std::filesystem::path path_;
};

// A small shop of two categories: ForeColor 14, AccentColor 11, and the files
// WEAPONS.DAT and ARMOUR.DAT.
void WriteSmallShop(const TempFolder& folder);

}  // namespace quorven::e2e
