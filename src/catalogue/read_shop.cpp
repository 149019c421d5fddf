// The one walk over a shop's files, QUORVEN.CFG and then every category file,
// telling each problem to the listener and reading on past it where it can.
#include "catalogue/read_shop.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/folder_names.h"
#include "catalogue/item_line.h"
#include "catalogue/shop_rules.h"
#include "catalogue/shop_text.h"
#include "catalogue/text_file.h"
#include "console/cp437.h"
#include "console/failure.h"

namespace quorven {
namespace {

// A category file name as QUORVEN.CFG gives it. Read is false when the field
// was refused (too long): that is not an empty name.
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
      : folder_(std::move(folder)), shop_(shop), listener_(listener), warn_(listener.WantsWarnings()) {}

  void Walk() {
    shop_ = Catalogue{};
    std::optional<TextFile> config = Open(kConfigFileName, 0);
    if (!config) return;
    std::vector<NamedFile> names = ReadConfig(*config);
    for (size_t k = 0; k < names.size(); ++k) ReadCategory(static_cast<int>(k) + 1, names[k]);
  }

 private:
  // The file as a person opens it from where the shop's folder was named.
  std::string Shown(const std::filesystem::path& path) const {
    std::string shown = path.string();
    if (folder_ == "." && shown.starts_with("./")) shown.erase(0, 2);
    return shown;
  }

  // A file by its name in the shop's files: as found, or as written when it was not.
  std::string PlaceOf(const std::string& name) const {
    auto found = places_.find(name);
    return found != places_.end() ? found->second : Shown(folder_ / name);
  }

  // The listener is only ever called outside a try block, so that what it
  // throws ends the walk instead of being taken for a problem of the files.
  // A category file that cannot be found or read is told where it is named;
  // after is told after the reason.
  void Tell(const Failure& problem, int named_on = 0, const std::string& after = "") {
    quorven::Problem told;
    told.Kind = problem.Kind;
    if (named_on > 0) {
      told.File = PlaceOf(kConfigFileName);
      told.Line = named_on;
      told.Reason = problem.File + ": " + problem.Reason + after;
    } else {
      told.File = PlaceOf(problem.File);
      told.Line = problem.Line;
      told.Reason = problem.Reason + after;
    }
    listener_.Problem(problem, told);
  }
  void Warn(const TextFile& file, int line, const std::string& reason) {
    listener_.Warning(quorven::Problem{PlaceOf(file.Name()), line, reason, true});
  }

  // Warns once of the characters on the line that a UTF-8 file holds and code
  // page 437 lacks; called for the lines whose text is used.
  void TellStandIns(const TextFile& file, int line) {
    if (!warn_) return;
    auto found = stand_ins_.find(line);
    if (found == stand_ins_.end()) return;
    std::string reason;
    std::vector<char32_t> told;
    for (const StandIn& stand_in : found->second) {
      if (std::find(told.begin(), told.end(), stand_in.Character) != told.end()) continue;
      told.push_back(stand_in.Character);
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(stand_in.Character));
      reason += (reason.empty() ? "" : "; ") + std::string(code) + " is not in code page 437 and shows as \"" +
                stand_in.Text + "\"";
    }
    stand_ins_.erase(found);
    Warn(file, line, reason);
  }

  // Returns the line or field that read gives; when it is refused, tells the
  // listener and returns nothing, and the reading goes on after it.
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

  // The file of a name: as written or in any letter case, with or without its
  // trailing blanks; and a name beyond ASCII once more in its UTF-8 form in any
  // letter case. Throws the failure of the first lookup when none finds it.
  std::filesystem::path FindFile(const std::string& name) {
    std::optional<Failure> missed;
    try {
      return FindShopFile(folder_, names_in_utf8_ ? Utf8FormOf(name) : name, listings_);
    } catch (const Failure& failure) {
      const bool absent = failure.Kind == FailureKind::FileNotFound || failure.Kind == FailureKind::PathAccess;
      const bool ascii =
          std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      if (!absent || ascii) throw;
      missed = failure;
    }
    std::optional<std::filesystem::path> found = FindFoldedName(folder_, Utf8FormOf(name), folder_names_);
    if (!found) throw *missed;
    return *found;
  }

  // For the checker: "; did you mean NAME?" with the folder's entry nearest to
  // a name not found, written as QUORVEN.CFG would name it; empty when none is near.
  std::string NearNameHint(const std::string& name) {
    std::optional<std::string> near = NearName(folder_, Utf8FormOf(name), folder_names_);
    if (!near) return "";
    const size_t kept = name.find_last_not_of(' ');
    const size_t separator = name.find_last_of("/\\", kept);
    const std::string folders = separator == std::string::npos ? "" : name.substr(0, separator + 1);
    // An entry of UTF-8 in the code page the shop's text is in; one that is no
    // UTF-8 holds the bytes DOS gave it.
    const bool utf8 = NotUtf8At(*near) == near->size();
    return "; did you mean " + folders + (utf8 ? Cp437FromUtf8(*near) : *near) + "?";
  }

  // The file's text, or nothing when it cannot be found or read. named_on is
  // the line of QUORVEN.CFG naming a category file, 0 for QUORVEN.CFG itself.
  std::optional<TextFile> Open(const std::string& name, int named_on) {
    std::optional<Failure> refused;
    std::optional<OpenedFile> file;
    try {
      std::filesystem::path path = FindFile(name);
      places_[name] = Shown(path);
      file.emplace(path, name);
    } catch (const Failure& failure) {
      refused = failure;
      refused->File = name;  // as read, whatever form it was looked for in
    }
    if (refused) {
      const bool near = warn_ && refused->Kind == FailureKind::FileNotFound;
      Tell(*refused, named_on, near ? NearNameHint(name) : "");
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
    ShopText text = DecodeShopText(std::move(bytes));
    if (named_on == 0) names_in_utf8_ = text.FromUtf8;
    // A file that is not UTF-8 is its own bytes: where it stops being UTF-8
    // is where a byte beyond ASCII is read as code page 437.
    const size_t not_utf8 = text.FromUtf8 || !warn_ ? text.Text.size() : NotUtf8At(text.Text);
    const std::string byte = text.Text.substr(not_utf8, 1);
    const size_t first_field = text.Text.find_first_not_of(' ');
    first_field_quoted_ = first_field != std::string::npos && text.Text[first_field] == '"';
    TextFile read(name, std::move(text.Text), file->Cut());
    stand_ins_.clear();
    for (StandIn& stand_in : text.StandIns) stand_ins_[read.LineAt(stand_in.Position)].push_back(std::move(stand_in));
    if (warn_ && !byte.empty()) {
      char code[8];
      std::snprintf(code, sizeof code, "%02X", static_cast<unsigned char>(byte[0]));
      Warn(read, read.LineAt(not_utf8),
           "not UTF-8 (byte " + std::string(code) + "), so the file is read as code page 437: the byte shows as \"" +
               byte + "\"");
    }
    return read;
  }

  // Returns the next field of QUORVEN.CFG (nothing when it is refused), where
  // each line is one field; warns when a comma ends it early, which moves every
  // field after it.
  std::optional<std::string> ConfigField(TextFile& config, bool used) {
    int line = config.Line();
    std::optional<std::string> field = Take([&] { return config.ReadField(); });
    if (warn_ && field && !config.AtEnd() && config.Line() == line)
      Warn(config, line, "comma in the line: the field ends at it and the rest of the line counts as the next field");
    if (used) TellStandIns(config, line);
    return field;
  }

  // Returns whether QUORVEN.CFG has no field left, and tells the listener so,
  // naming what is missing. Fields and lines agree unless a header line or a
  // file name holds a comma or a quote; then the fields may run out before every
  // file name is read. A cut file's end is not told here: the read that reached
  // it has already told why the file was cut.
  bool TellIfAtEnd(const TextFile& config, const std::string& what) {
    if (!config.AtEnd()) return false;
    if (config.Cut()) return true;
    Tell(Failure(FailureKind::CatalogueFormat, config.Name(), "file ends before " + what));
    return true;
  }

  void ReadColor(TextFile& config, int& color, const char* what, int highest) {
    int line = config.Line();
    // Past the end there is no field to warn of: what moved it there is told.
    bool past_end = config.AtEnd();
    std::optional<std::string> field = ConfigField(config, true);
    if (!field) return;
    color = ColorFromField(*field);
    if (color < 0 || color > highest)
      Tell(Failure(FailureKind::CatalogueFormat, config.Name(),
                   std::string(what) + " " + std::to_string(color) + " is outside 0 to " + std::to_string(highest),
                   line));
    if (!warn_ || past_end) return;
    std::string warning = ColorFieldWarning(*field, what, highest);
    if (!warning.empty()) Warn(config, line, warning);
  }

  // Returns the category file names with the lines they stand on, after the
  // colours. The lines are counted first: each line after the header names one
  // category file.
  // Blank lines after the last name are an editor's habit and name no category;
  // a blank line before a name still does.
  std::vector<NamedFile> ReadConfig(TextFile& config) {
    int lines = 0;
    int last_named = kConfigHeaderLines;
    while (!config.AtEnd()) {
      std::optional<std::string> line = Take([&] { return config.ReadLine(); });
      ++lines;
      bool blank = line && line->find_first_not_of(' ') == std::string::npos;
      if (lines <= kConfigHeaderLines || blank) continue;
      // Told at the first name past the 50th, before anything a file too long
      // to read whole meets further on.
      if (last_named <= kConfigHeaderLines + kMaxCategories && lines > kConfigHeaderLines + kMaxCategories)
        Tell(Failure(FailureKind::CatalogueFormat, config.Name(), "more than 50 category files",
                     kConfigHeaderLines + kMaxCategories + 1));
      last_named = lines;
    }
    int count = (lines > kConfigHeaderLines ? last_named : lines) - kConfigHeaderLines;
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
    ConfigField(config, false);
    for (int i = 1; i <= count; ++i) {
      if (TellIfAtEnd(config, "category file name " + std::to_string(i))) break;
      NamedFile named;
      named.Line = config.Line();
      std::optional<std::string> name = ConfigField(config, true);
      named.Read = name.has_value();
      if (name) named.Name = std::move(*name);
      if (i <= kMaxCategories) shop_.CategoryFiles[i] = named.Name;
      names.push_back(std::move(named));
    }
    return names;
  }

  // Reads the category's title and item lines. Every line is read before the
  // offered items (those before the first empty line) are split, so that a line
  // the tables cannot hold is told first.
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
    std::array<std::string, kMaxItems + 1>& items = read_items_;
    items = {};
    int title_line = file->Line();
    title = Take([&] { return file->ReadField(); }).value_or("");
    bool title_cut = !file->AtEnd() && file->Line() == title_line;
    ItemLines lines;
    while (!file->AtEnd()) {
      // Empty lines after the last item are an editor's habit, not item lines;
      // any other line past the 50th is one more, offered or not.
      if (lines.Count == kMaxItems && file->OnlyEmptyLinesLeft()) break;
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
    if (warn_) CheckTitle(*file, title_line, title, title_cut ? &items[1] : nullptr);
    CheckOfferedItems(*file, items, lines);
    if (held) shop_.ItemTable[static_cast<size_t>(category)] = CategoryItems(items);
  }

  // The title as the main menu and row 1 of the category screen show it. rest is
  // the rest of the title's line, item line 1, when the title's field ended
  // before the line: at a comma, or at the closing quote of a quoted title.
  void CheckTitle(const TextFile& file, int line, const std::string& title, const std::string* rest) {
    TellStandIns(file, line);
    if (title.empty()) Warn(file, line, "empty title: the main menu lists no category from this one on");
    if (title.size() > static_cast<size_t>(kTitleRoom))
      Warn(file, line,
           "title is " + std::to_string(title.size()) + " characters long; past " + std::to_string(kTitleRoom) +
               " it covers \"MONEY:\"");
    if (rest)
      Warn(file, line,
           std::string(first_field_quoted_ ? "title ends at its closing quote" : "title ends at a comma") +
               ": the rest of the line, \"" + *rest + "\", is item line 1");
  }

  // Tells each offered item line that does not split into a name and a price,
  // and warns of what the category screen shows wrong of the others.
  void CheckOfferedItems(const TextFile& file, const std::array<std::string, kMaxItems + 1>& items,
                         const ItemLines& lines) {
    int offered = 0;
    while (offered < lines.Count && (lines.Unread[offered + 1] || !items[offered + 1].empty())) ++offered;
    const int shown_length = ShownNameLength(offered);
    std::map<std::string, int> shown_names;  // each name as shown, with the line it first stands on
    for (int j = 1; j <= offered; ++j) {
      if (lines.Unread[j]) continue;
      TellStandIns(file, lines.Line[j]);
      std::string fault = ItemLineFault(items[j]);
      if (!fault.empty()) {
        Tell(Failure(FailureKind::CatalogueFormat, file.Name(), fault, lines.Line[j]));
        continue;
      }
      if (!warn_) continue;
      for (const std::string& warning : ItemLineWarnings(items[j], shown_length)) Warn(file, lines.Line[j], warning);
      std::string shown = ShownName(ItemName(items[j]), shown_length);
      auto [first, fresh] = shown_names.emplace(shown, lines.Line[j]);
      if (!fresh)
        Warn(file, lines.Line[j],
             "name shows as \"" + shown + "\" on the screen, as on line " + std::to_string(first->second));
    }
    if (warn_) TellNeverOffered(file, items, lines, offered + 1);
  }

  // Lines after the empty line that ends the list are never offered: told at
  // it, from the first to the last that holds more than blanks, none when
  // there are only blank lines after it.
  void TellNeverOffered(const TextFile& file, const std::array<std::string, kMaxItems + 1>& items,
                        const ItemLines& lines, int empty) {
    int first = 0, last = 0;
    for (int j = empty + 1; j <= lines.Count; ++j) {
      if (!lines.Unread[j] && items[j].find_first_not_of(" \t") == std::string::npos) continue;
      if (first == 0) first = j;
      last = j;
    }
    if (first == 0) return;
    const std::string from = std::to_string(lines.Line[first]), to = std::to_string(lines.Line[last]);
    Warn(file, lines.Line[empty],
         "empty line ends the list: " + (first == last ? "line " + from + " is" : "lines " + from + "-" + to + " are") +
             " never offered");
  }

  std::filesystem::path folder_;
  Catalogue& shop_;
  ShopListener& listener_;
  const bool warn_;                  // the listener hears warnings
  bool names_in_utf8_ = false;       // QUORVEN.CFG was read as UTF-8
  bool first_field_quoted_ = false;  // the file being read begins with a double quote
  // Each name of the shop's files as the file found for it is opened.
  std::map<std::string, std::string> places_;
  // The stand-ins of the file being read that are not yet told, by line.
  std::map<int, std::vector<StandIn>> stand_ins_;
  FolderListings listings_;   // each folder listed once for all the names of the shop
  FolderNames folder_names_;  // the same for the names that listing does not find
  std::string spare_title_;
  std::array<std::string, kMaxItems + 1> read_items_;  // the lines of the category being read
};

}  // namespace

void ReadShop(const std::filesystem::path& folder, Catalogue& shop, ShopListener& listener) {
  Walker(folder, shop, listener).Walk();
}

}  // namespace quorven
