// The one walk over a shop's files, QUORVEN.CFG and then every category file,
// telling each problem to the listener and reading on past it where it can.
#include "catalogue/read_shop.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/shop_rules.h"
#include "catalogue/text_file.h"
#include "console/failure.h"

namespace quorven {
namespace {

// A category file name as QUORVEN.CFG gives it; Read is false when the field
// was refused (too long), which is no empty name.
struct NamedFile {
  std::string Name;
  int Line = 0;
  bool Read = false;
};

// Where each item line of a category file stood, and which could not be read
// (too long): such a line holds no item, yet it does not end the offered ones.
struct ItemLines {
  std::array<int, kMaxItems + 1> Line{};
  std::array<bool, kMaxItems + 1> Unread{};
  int Count = 0;
};

class Walker {
 public:
  Walker(std::filesystem::path folder, Catalogue& shop, ShopListener& listener)
      : folder_(std::move(folder)), shop_(shop), listener_(listener) {}

  void Walk() {
    shop_ = Catalogue{};
    std::optional<TextFile> config = Open(kConfigFileName, 0);
    if (!config) return;
    std::vector<NamedFile> names = ReadConfig(*config);
    for (size_t k = 0; k < names.size(); ++k) ReadCategory(static_cast<int>(k) + 1, names[k]);
  }

 private:
  // The listener is only ever called outside a try block, so that what it
  // throws ends the walk instead of being taken for a problem of the files.
  void Tell(const Failure& problem, int named_on = 0) { listener_.Problem(problem, named_on); }

  // A line or field read; one refused is told and gives nothing, and the
  // reading goes on after it.
  template <typename Read>
  std::optional<std::string> Take(Read read) {
    std::optional<Failure> refused;
    try {
      return read();
    } catch (const Failure& failure) {
      refused = failure;
    }
    Tell(*refused);
    return std::nullopt;
  }

  // The file's text, or nothing when it cannot be found or read. named_on is
  // the line of QUORVEN.CFG naming a category file, 0 for QUORVEN.CFG itself.
  std::optional<TextFile> Open(const std::string& name, int named_on) {
    std::optional<Failure> refused;
    std::optional<OpenedFile> file;
    try {
      file.emplace(FindShopFile(folder_, name, listings_), name);
    } catch (const Failure& failure) {
      refused = failure;
    }
    if (refused) {
      Tell(*refused, named_on);
      return std::nullopt;
    }
    if (named_on == 0) listener_.ConfigFileOpened();
    std::string bytes;
    try {
      bytes = file->ReadAll();
    } catch (const Failure& failure) {
      refused = failure;
    }
    if (refused) {
      Tell(*refused, named_on);
      return std::nullopt;
    }
    return TextFile(name, std::move(bytes), file->Cut());
  }

  // Fields and lines agree unless a header line or a file name holds a comma or
  // a quote; then the fields may run out before every file name is read.
  // Where a file too long to read whole stops, the limit it passed has been told.
  bool TellIfAtEnd(const TextFile& config, const std::string& what) {
    if (!config.AtEnd()) return false;
    if (config.Cut()) return true;
    Tell(Failure(FailureKind::CatalogueFormat, config.Name(), "file ends before " + what));
    return true;
  }

  void ReadColor(TextFile& config, int& color, const char* what, int highest) {
    int line = config.Line();
    std::optional<std::string> field = Take([&] { return config.ReadField(); });
    if (!field) return;
    color = ColorFromField(*field);
    if (color < 0 || color > highest)
      Tell(Failure(FailureKind::CatalogueFormat, config.Name(),
                   std::string(what) + " " + std::to_string(color) + " is outside 0 to " + std::to_string(highest),
                   line));
  }

  // The category file names with the lines they stand on. The lines are
  // counted first: each line after the header names one category file.
  std::vector<NamedFile> ReadConfig(TextFile& config) {
    int lines = 0;
    while (!config.AtEnd()) {
      Take([&] { return config.ReadLine(); });
      ++lines;
      if (lines == kConfigHeaderLines + kMaxCategories + 1)
        Tell(Failure(FailureKind::CatalogueFormat, config.Name(), "more than 50 category files", lines));
    }
    int count = lines - kConfigHeaderLines;
    if (count <= 0 && !config.Cut())
      Tell(Failure(FailureKind::CatalogueFormat, config.Name(), "no category file (needs at least 4 lines)"));
    shop_.CategoryCount = std::clamp(count, 0, kMaxCategories);
    shop_.ItemTable.assign(static_cast<size_t>(shop_.CategoryCount) + 1, {});

    config.Rewind();
    ReadColor(config, shop_.ForeColor, "text colour", kHighestForeColor);
    ReadColor(config, shop_.AccentColor, "accent colour", kHighestAccentColor);
    std::vector<NamedFile> names;
    // Without a category file the header is still read for its own problems,
    // but its end is no further one.
    if (count > 0 && TellIfAtEnd(config, "line 3")) return names;
    Take([&] { return config.ReadField(); });
    for (int i = 1; i <= count; ++i) {
      if (TellIfAtEnd(config, "category file name " + std::to_string(i))) break;
      NamedFile named;
      named.Line = config.Line();
      std::optional<std::string> name = Take([&] { return config.ReadField(); });
      named.Read = name.has_value();
      if (name) named.Name = std::move(*name);
      if (i <= kMaxCategories) shop_.CategoryFiles[i] = named.Name;
      names.push_back(std::move(named));
    }
    return names;
  }

  // Every line is read before the offered items, those before the first empty
  // line, are split, so a line the tables cannot hold is told first.
  void ReadCategory(int category, const NamedFile& named) {
    if (!named.Read) return;
    listener_.LoadingCategory(category);
    // An empty name has nothing to show; the line of QUORVEN.CFG it came from does.
    if (named.Name.empty()) {
      Tell(Failure(FailureKind::BadFileName, kConfigFileName, "empty file name", named.Line));
      return;
    }
    std::optional<TextFile> file = Open(named.Name, named.Line);
    if (!file) return;
    // Categories past the 50 the catalogue holds are read, for their problems, into a spare.
    bool held = category <= kMaxCategories;
    std::string& title = held ? shop_.CategoryNames[category] : spare_title_;
    std::array<std::string, kMaxItems + 1>& items = held ? shop_.ItemTable[category] : spare_items_;
    items = {};
    title = Take([&] { return file->ReadField(); }).value_or("");
    ItemLines lines;
    while (!file->AtEnd()) {
      if (lines.Count == kMaxItems) {
        Tell(Failure(FailureKind::CatalogueFormat, named.Name, "more than 50 item lines", file->Line()));
        break;
      }
      int j = ++lines.Count;
      lines.Line[j] = file->Line();
      std::optional<std::string> item = Take([&] { return file->ReadLine(); });
      lines.Unread[j] = !item;
      if (item) items[j] = std::move(*item);
    }
    CheckOfferedItems(named.Name, items, lines);
  }

  // Every item the category screen offers must split into a name and a price.
  void CheckOfferedItems(const std::string& name, const std::array<std::string, kMaxItems + 1>& items,
                         const ItemLines& lines) {
    for (int j = 1; j <= lines.Count; ++j) {
      if (lines.Unread[j]) continue;
      if (items[j].empty()) break;
      std::string fault = ItemLineFault(items[j]);
      if (!fault.empty()) Tell(Failure(FailureKind::CatalogueFormat, name, fault, lines.Line[j]));
    }
  }

  std::filesystem::path folder_;
  Catalogue& shop_;
  ShopListener& listener_;
  FolderListings listings_;  // each folder listed once for all the names of the shop
  std::string spare_title_;
  std::array<std::string, kMaxItems + 1> spare_items_;
};

}  // namespace

void ReadShop(const std::filesystem::path& folder, Catalogue& shop, ShopListener& listener) {
  Walker(folder, shop, listener).Walk();
}

}  // namespace quorven
