// The shop's text files: finding a DOS name on a case-sensitive file system,
// reading a file's bytes, and the line reading, field reading and end-of-file
// test over those bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorven {

inline constexpr std::size_t kMaxLineLength = 255;  // for a line and for a field
inline constexpr char kEndOfFileMark = '\x1A';      // Ctrl-Z
// The most bytes a shop file within its limits can hold: a UTF-8 byte order
// mark, then QUORVEN.CFG's 53 lines (the most of any shop file) of 255
// characters of up to 4 bytes (in UTF-8), each with CR LF, and the quotes of a
// quoted title. Reading stops after one byte more, whatever the file's size.
inline constexpr std::size_t kMaxShopFileBytes = 3 + 53 * (4 * kMaxLineLength + 2) + 2;

// Returns the path of a file named as in the shop's files, relative to the
// folder: "\" and "/" separate folders, and a name that does not exist as
// written is matched component by component regardless of letter case, and then
// once more without its trailing blanks. Throws a Failure naming the file as
// written when it is not found, a folder is not there, the name is empty or
// unusable, or a folder may not be searched.
std::filesystem::path FindShopFile(const std::filesystem::path& folder, const std::string& name);

// The folders' entries, each folder listed the first time a name is looked for
// in it regardless of case and never again, however many names follow.
class FolderListings {
 public:
  // Returns the folder's entry whose name matches the component regardless of
  // case, the first in byte order when several do (so that the choice does not
  // depend on the folder's order); nothing when none does or the folder is none.
  // Throws a Failure naming the file as written (name) when the folder may not
  // be listed.
  std::optional<std::string> Find(const std::filesystem::path& folder, const std::string& component,
                                  const std::string& name);

 private:
  // Hashes and compares names with ASCII letters in lower case.
  struct FoldedHash {
    size_t operator()(std::string_view name) const;
  };
  struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  // A folder's entries, their names held once in Names; ByFolded takes a name
  // to the entry of that name in any letter case (of names that differ only in
  // case, the first in byte order). A folder may hold hundreds of thousands.
  struct Listing {
    Listing() = default;
    Listing(const Listing&) = delete;  // the views would go on pointing into the first
    Listing& operator=(const Listing&) = delete;
    std::string Names;
    std::unordered_map<std::string_view, std::string_view, FoldedHash, FoldedEqual> ByFolded;
  };
  std::map<std::string, Listing> listings_;  // by the folder's path
};

// Returns what FindShopFile returns, looking in the folders as listed for
// earlier names.
std::filesystem::path FindShopFile(const std::filesystem::path& folder, const std::string& name,
                                   FolderListings& listings);

// A file opened for reading; its bytes are read in one go, at most one more than
// any shop file holds, and it is closed at once.
class OpenedFile {
 public:
  // Throws a Failure naming the file as written when it cannot be opened.
  OpenedFile(const std::filesystem::path& path, std::string name);
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  // Returns the bytes up to the first Ctrl-Z or the last byte, or the first
  // kMaxShopFileBytes + 1 of a longer file less a UTF-8 character they would
  // cut in two, and closes the file. Throws a Failure on a read error.
  std::string ReadAll();

  // Returns whether ReadAll found more bytes than any shop file holds, and
  // stopped there.
  bool Cut() const { return cut_; }

 private:
  void Close();

  std::string name_;
  int descriptor_ = -1;
  bool cut_ = false;
};

// The reading rules over a file's bytes, which end at the first Ctrl-Z. A CR
// ends a line together with the line feeds that follow it; a line feed on its
// own ends a line too. Lines and fields longer than 255 characters are refused
// with a Failure naming the file and the line.
//
// The bytes of a cut file are only its beginning, so a line or field that runs
// into their end is refused: as longer than 255 characters when the line it
// stands in is, or else with the file as longer than any shop file. AtEnd is
// true from then on.
class TextFile {
 public:
  TextFile(std::string name, std::string bytes, bool cut = false);

  // Returns whether no character is left before the end mark or the last byte,
  // or before where the bytes of a cut file stop.
  bool AtEnd() const { return position_ >= bytes_.size(); }

  // Returns whether the bytes are only the beginning of a file longer than any
  // shop file.
  bool Cut() const { return cut_; }

  // Returns whether some lines are left and all of them are empty: nothing but
  // line ends before the end. Never for a cut file, whose lines go on past
  // where its bytes stop.
  bool OnlyEmptyLinesLeft() const;

  // Returns the characters up to the next line end and moves past the line end;
  // throws a Failure when the line is too long, or runs into where a cut file
  // stops.
  std::string ReadLine();

  // Skips leading blanks and returns the next field: a quoted field runs to the
  // closing quote, line ends included, and then blanks, tabs and one comma or
  // line end are skipped; any other field runs to the next comma or line end,
  // which is skipped. A field that runs into the end of the file is taken as
  // read. Throws a Failure as ReadLine does.
  std::string ReadField();

  // Returns the line (from 1) on which the next character stands.
  int Line() const { return LineAt(position_); }

  // Returns the line (from 1) on which the character at that position stands.
  int LineAt(std::size_t position) const;

  // Goes back to the first character, to read the file once more.
  void Rewind() { position_ = 0; }

  const std::string& Name() const { return name_; }

 private:
  // Returns where the first line end at or after the position starts, or the
  // size of the bytes when no line end follows.
  std::size_t NextLineEnd(std::size_t position) const;
  void SkipLineEnd();
  void CheckLength(const std::string& text, const char* what, std::size_t start) const;
  void CheckCut(const std::string& text, const char* what, std::size_t start) const;

  std::string name_;
  std::string bytes_;
  bool cut_ = false;
  std::size_t position_ = 0;
  // Where each line end starts (its CR, or a line feed on its own), in order:
  // found once, a whole word at a time, for the line count and the readers.
  std::vector<std::size_t> line_ends_;
};

}  // namespace quorven
