// The temporary shop folders and the small shop written into them.
#include "e2e/support/shop_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace quorven::e2e {

// Gives a test a throwaway folder with a small shop in it. TempFolder makes the folder when
// constructed and deletes it when destroyed, and WriteSmallShop fills it through WriteFile with
// text joined by DosLines.
std::string DosLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorven-e2e-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X's in place, so pattern is the real path only
  // once this has succeeded.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error_code, remove_all reports a failure instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::WriteFile(const std::string& name, std::string_view content) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

void WriteSmallShop(const TempFolder& folder) {
  folder.WriteFile("QUORVEN.CFG", DosLines({"Colour 14", "Accent 11", "Small test shop", "WEAPONS.DAT", "ARMOUR.DAT"}));
  folder.WriteFile("WEAPONS.DAT", DosLines({"Weapons", "Dagger=2", "Long Sword=15^two-handed: 25"}));
  folder.WriteFile("ARMOUR.DAT", DosLines({"Armour", "Leather Armour=5", "Shield=10"}));
}

}  // namespace quorven::e2e
