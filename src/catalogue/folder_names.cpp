// Finding a name in any letter case beyond ASCII, and the near name of one
// that is not there.
#include "catalogue/folder_names.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "console/cp437.h"

namespace quorven {
namespace fs = std::filesystem;
namespace {

// A byte that is not UTF-8 stands as a lone surrogate, which no decoded
// character is, so that it matches only itself.
constexpr char32_t kStrayByte = 0xDC00;

// Capitals in these ranges lie 0x20 below their small letters, so É (0xC9) becomes é (0xE9). The
// exclusion of 0xD7 matters: × would otherwise fold to ÷. Letters outside the ranges match only
// themselves.
char32_t FoldedCharacter(char32_t c) {
  const bool upper = (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)  // À to Þ, not ×
                     || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2);                       // Α to Ω
  if (upper) return static_cast<char32_t>(c + 0x20);
  if (c == 0x178) return 0xFF;  // Ÿ
  return c;
}

// The components of a name, "\" and "/" alike between them.
std::vector<std::string> Components(std::string_view name) {
  // Empty pieces are dropped, so "a//b\" gives "a" and "b". A leading separator vanishes too,
  // which is why StartsAtRoot looks at the name itself.
  std::vector<std::string> components;
  std::string component;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!component.empty()) components.push_back(std::move(component));
      component.clear();
    } else {
      component += c;
    }
  }
  if (!component.empty()) components.push_back(std::move(component));
  return components;
}

bool StartsAtRoot(std::string_view name) { return !name.empty() && (name.front() == '/' || name.front() == '\\'); }

// Walks down one component at a time. The exact spelling wins at each level, and the folded
// listing is asked only when it is not there. A folder once chosen is not reconsidered if a later
// component is missing.
std::optional<fs::path> FindAsWritten(const fs::path& folder, std::string_view name, FolderNames& names) {
  std::vector<std::string> components = Components(name);
  if (components.empty()) return std::nullopt;
  fs::path found = StartsAtRoot(name) ? fs::path("/") : folder;
  for (const std::string& component : components) {
    std::error_code error;
    if (fs::exists(found / component, error)) {
      found /= component;
      continue;
    }
    const FolderNames::Listing& listing = names.In(found);
    auto match = listing.ByFoldedName.find(FoldedName(component));
    if (match == listing.ByFoldedName.end()) return std::nullopt;
    found /= match->second;
  }
  return found;
}

std::string_view WithoutTrailingBlanks(std::string_view name) {
  size_t kept = name.find_last_not_of(' ');
  return name.substr(0, kept == std::string_view::npos ? 0 : kept + 1);
}

}  // namespace

std::u32string FoldedName(std::string_view name) {
  std::u32string folded;
  for (size_t position = 0; position < name.size();) {
    char32_t character;
    if (DecodeUtf8(name, position, character)) {
      folded += FoldedCharacter(character);
    } else {
      // Byte 0xE9 on its own becomes 0xDCE9, distinct from a real é.
      folded += static_cast<char32_t>(kStrayByte + static_cast<unsigned char>(name[position]));
      ++position;
    }
  }
  return folded;
}

// Counts insertions, removals, changes and swaps of two neighbours as one edit each: "nial" is one
// edit from "nail", not two.
size_t EditDistance(const std::u32string& a, const std::u32string& b) {
  // Three rows of the table: the one before the last, the last, and this one.
  std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // The two swaps rotate the rows: the finished one becomes last, and the oldest is left in row
    // to be overwritten.
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

// Short names allow fewer edits: none below three characters, one for three to five, two from six
// up.
size_t MostEdits(const std::u32string& name) { return std::min<size_t>(2, name.size() / 3); }

// Each folder path is read once and its listing kept, so files added later are not seen through
// the same object.
const FolderNames::Listing& FolderNames::In(const fs::path& folder) {
  auto listed = listings_.find(folder.native());
  if (listed != listings_.end()) return listed->second;
  Listing listing;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    listing.Names.push_back(entry->path().filename().string());
  // A folder that fails partway counts as empty rather than half listed.
  if (error) listing.Names.clear();
  // Directory order varies, so sorting keeps the choice between equally good names the same from
  // run to run.
  std::sort(listing.Names.begin(), listing.Names.end());
  for (const std::string& name : listing.Names) listing.ByFoldedName.emplace(FoldedName(name), name);
  return listings_.emplace(folder.native(), std::move(listing)).first->second;
}

// The name is tried with its trailing blanks first, since a file may really end in them.
std::optional<fs::path> FindFoldedName(const fs::path& folder, std::string_view name, FolderNames& names) {
  std::optional<fs::path> found = FindAsWritten(folder, name, names);
  std::string_view kept = WithoutTrailingBlanks(name);
  if (!found && kept.size() != name.size()) found = FindAsWritten(folder, kept, names);
  return found;
}

// Only the last component is guessed at; the folders before it must be found. The result is the
// bare entry name, without its folder.
std::optional<std::string> NearName(const fs::path& folder, std::string_view name, FolderNames& names) {
  name = WithoutTrailingBlanks(name);
  const size_t last_separator = name.find_last_of("/\\");
  const std::string_view file = last_separator == std::string_view::npos ? name : name.substr(last_separator + 1);
  fs::path in = folder;
  if (last_separator != std::string_view::npos) {
    const std::string_view folders = name.substr(0, last_separator);
    // For "/rope" the folder part is empty, which FindFoldedName would report as not found.
    if (Components(folders).empty()) {
      in = StartsAtRoot(name) ? fs::path("/") : folder;
    } else {
      std::optional<fs::path> found = FindFoldedName(folder, folders, names);
      if (!found) return std::nullopt;
      in = *found;
    }
  }
  const std::u32string wanted = FoldedName(file);
  const size_t most = MostEdits(wanted);
  if (most == 0) return std::nullopt;
  std::optional<std::string> nearest;
  // Starting one above the limit lets the strict comparisons below accept exactly the limit.
  size_t fewest = most + 1;
  for (const std::string& entry : names.In(in).Names) {
    const std::u32string folded = FoldedName(entry);
    const size_t apart = folded.size() > wanted.size() ? folded.size() - wanted.size() : wanted.size() - folded.size();
    // The distance is at least the difference in length, so this skips the table for hopeless
    // entries.
    if (apart >= fewest) continue;
    const size_t edits = EditDistance(wanted, folded);
    std::error_code error;
    // On a tie the earlier entry stays. A folder is passed over without lowering the count, so it
    // cannot hide a file.
    if (edits >= fewest || fs::is_directory(in / entry, error)) continue;
    fewest = edits;
    nearest = entry;
  }
  return nearest;
}

}  // namespace quorven
