// The names that the lookup of a shop's files leaves unfound: a name beyond
// ASCII in its UTF-8 form in any letter case, as a DOS shop unpacked on Linux
// holds it, and the entry near a name that is not there, for the checker.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorven {

// A name regardless of letter case: each letter of ASCII, Latin-1 and Greek
// (the letters code page 437 has) in lower case, every other character as it
// is, and each byte that is not UTF-8 as a character of its own.
std::u32string FoldedName(std::string_view name);

// The fewest edits (a character added, left out or changed, or two side by side
// swapped) that turn one folded name into the other.
std::size_t EditDistance(const std::u32string& a, const std::u32string& b);

// The most edits a name may be from a near one: a third of its characters, and
// at most 2; so none for a name of 1 or 2 characters.
std::size_t MostEdits(const std::u32string& name);

// The entries of folders, each folder listed the first time it is asked for
// and never again.
class FolderNames {
 public:
  struct Listing {
    std::vector<std::string> Names;  // in byte order
    // Each folded name with the first entry in byte order that folds to it.
    std::map<std::u32string, std::string> ByFoldedName;
  };
  // The folder's entries; none when it is no folder or may not be listed.
  const Listing& In(const std::filesystem::path& folder);

 private:
  std::map<std::string, Listing> listings_;  // by the folder's path
};

// The file of a name in its UTF-8 form ("\" and "/" separate folders, relative
// to the folder) found component by component, each as the entry of that name
// or else the first in byte order of the same name in any letter case; tried as
// written and then without trailing blanks. Nothing when it is not there.
std::optional<std::filesystem::path> FindFoldedName(const std::filesystem::path& folder, std::string_view name,
                                                    FolderNames& names);

// The entry, not a folder, nearest to the name's last component in the folder
// that its other components name (found as FindFoldedName finds them), within
// MostEdits of it, trailing blanks left out: the fewest edits, then the first in
// byte order. Nothing when none is that near.
std::optional<std::string> NearName(const std::filesystem::path& folder, std::string_view name, FolderNames& names);

}  // namespace quorven
