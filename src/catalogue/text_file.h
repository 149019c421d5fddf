// The shop's text files: finding a DOS name on a case-sensitive file system,
// reading a file's bytes, and the line reading, field reading and end-of-file
// test over those bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace quorven {

inline constexpr std::size_t kMaxLineLength = 255;  // for a line and for a field
inline constexpr char kEndOfFileMark = '\x1A';      // Ctrl-Z

// Finds a file named as in the shop's files, relative to the folder: "\" and "/"
// separate folders, and a name that does not exist as written is matched
// component by component regardless of letter case, and then once more without
// its trailing blanks. Throws a Failure naming the file as written: not found,
// a folder that is not there, an empty or unusable name, or a folder that may
// not be searched.
std::filesystem::path FindShopFile(const std::filesystem::path& folder, const std::string& name);

// A file opened for reading; its bytes are read in one go and it is closed at once.
class OpenedFile {
 public:
  // Throws a Failure naming the file as written when it cannot be opened.
  OpenedFile(const std::filesystem::path& path, std::string name);
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  // The bytes up to the first Ctrl-Z or the last byte; closes the file. Throws a
  // Failure on a read error.
  std::string ReadAll();

 private:
  void Close();

  std::string name_;
  int descriptor_ = -1;
};

// The reading rules over a file's bytes; the file ends at its first Ctrl-Z. A CR ends a line together with the line
// feeds that follow it; a line feed on its own ends a line too. Lines and fields longer than 255 characters are refused
// with a Failure naming the file and the line.
class TextFile {
 public:
  TextFile(std::string name, std::string bytes);

  // True when no character is left before the end mark or the last byte.
  bool AtEnd() const { return position_ >= bytes_.size(); }

  // Characters up to the next line end, which is consumed and not part of the line.
  std::string ReadLine();

  // Leading blanks skipped; a quoted field runs to the closing quote, line ends
  // included, and then skips blanks, tabs and one comma or line end; any other
  // field runs to the next comma or line end, which is consumed. A field that
  // runs into the end of the file is taken as read.
  std::string ReadField();

  // The line (from 1) on which the next character stands.
  int Line() const { return LineAt(position_); }

  // The line (from 1) on which the character at that position stands.
  int LineAt(std::size_t position) const;

  // Back to the first character, to read the file once more.
  void Rewind() { position_ = 0; }

  const std::string& Name() const { return name_; }

 private:
  bool AtLineEnd() const;
  void SkipLineEnd();
  void CheckLength(const std::string& text, const char* what, std::size_t start) const;

  std::string name_;
  std::string bytes_;
  std::size_t position_ = 0;
  // Where the last line count stopped, so that counting line by line through a
  // file stays linear.
  mutable std::size_t counted_position_ = 0;
  mutable int counted_line_ = 1;
};

}  // namespace quorven
