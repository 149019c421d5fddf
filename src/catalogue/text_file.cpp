// Finding, opening and reading the shop's text files.
#include "catalogue/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "console/cp437.h"
#include "console/failure.h"

namespace quorven {
namespace fs = std::filesystem;
namespace {

// Returns the failure for an operating-system error, naming the file as written.
Failure FailureFor(int error, const std::string& name) {
  switch (error) {
    case ENOENT:
      return Failure(FailureKind::FileNotFound, name, "not found");
    case EACCES:
    case EPERM:
      return Failure(FailureKind::PermissionDenied, name, "permission denied");
    case EISDIR:
      return Failure(FailureKind::PathAccess, name, "is a directory");
    case ENOTDIR:
      return Failure(FailureKind::PathAccess, name, "folder not found");
    case ENAMETOOLONG:
      return Failure(FailureKind::BadFileName, name, "file name too long");
    default:
      return Failure(FailureKind::DeviceIo, name, std::string("read error: ") + std::strerror(error));
  }
}

// Returns whether the path names something, false for a missing entry; throws
// a Failure for any other trouble in looking (a folder that may not be searched).
bool Exists(const fs::path& path, const std::string& name) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
    throw FailureFor(error.value(), name);
  return fs::exists(status);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Returns the length of the text less a UTF-8 character that its end cuts short.
size_t WholeUtf8(std::string_view text) {
  for (size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    const unsigned char c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    return Utf8SequenceLength(c) > back ? text.size() - back : text.size();
  }
  return text.size();
}

// Returns whether the component names a DOS drive such as "C:". There are none
// here, so a missing drive counts as a missing file.
bool IsDriveName(const std::string& component) {
  return component.size() == 2 && component[1] == ':' &&
         ((component[0] >= 'A' && component[0] <= 'Z') || (component[0] >= 'a' && component[0] <= 'z'));
}

// Returns the path of the file looked up (written, relative to the folder);
// throws a Failure naming the file as the shop gives it (name) when it cannot be
// found.
fs::path Locate(const fs::path& folder, const std::string& looked_up, const std::string& name,
                FolderListings& listings) {
  std::string written = looked_up;
  std::replace(written.begin(), written.end(), '\\', '/');
  fs::path exact = folder / written;
  if (Exists(exact, name)) return exact;

  std::vector<std::string> components;
  for (size_t start = 0; start <= written.size();) {
    size_t end = std::min(written.find('/', start), written.size());
    if (end > start) components.push_back(written.substr(start, end - start));
    start = end + 1;
  }
  fs::path found = written.front() == '/' ? fs::path("/") : folder;
  for (size_t k = 0; k < components.size(); ++k) {
    const std::string& component = components[k];
    bool last = k + 1 == components.size();
    if (Exists(found / component, name)) {
      found /= component;
      continue;
    }
    std::error_code error;
    bool in_folder = fs::is_directory(found, error);
    std::optional<std::string> match = listings.Find(found, component, name);
    if (!match) {
      if ((last && in_folder) || (k == 0 && IsDriveName(component)))
        throw Failure(FailureKind::FileNotFound, name, "not found");
      throw Failure(FailureKind::PathAccess, name, "folder not found");
    }
    found /= *match;
  }
  return found;
}

// Where each line end starts: every CR (the line feeds after it belong to its
// line end) and every line feed on its own. memchr finds them many bytes at a
// time; a byte-by-byte walk was most of the cost of reading a shop.
std::vector<size_t> FindLineEnds(std::string_view bytes) {
  auto next = [&](char c, size_t from) {
    const void* found = std::memchr(bytes.data() + from, c, bytes.size() - from);
    return found == nullptr ? bytes.size() : static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
  };
  std::vector<size_t> ends;
  size_t cr = next('\r', 0);
  size_t lf = next('\n', 0);
  while (std::min(cr, lf) < bytes.size()) {
    if (lf < cr) {
      ends.push_back(lf);
      lf = next('\n', lf + 1);
      continue;
    }
    ends.push_back(cr);
    size_t after = cr + 1;
    while (after < bytes.size() && bytes[after] == '\n') ++after;
    cr = next('\r', after);
    if (lf < after) lf = next('\n', after);
  }
  return ends;
}

}  // namespace

std::optional<std::string> FolderListings::Find(const fs::path& folder, const std::string& component,
                                                const std::string& name) {
  auto listed = listings_.find(folder.native());
  if (listed == listings_.end()) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return std::nullopt;
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) throw FailureFor(errno, name);
    std::string names_read;
    std::vector<size_t> ends;  // where each name in names_read ends
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(entries);
      if (entry == nullptr) break;
      const std::string_view entry_name(entry->d_name);
      if (entry_name == "." || entry_name == "..") continue;
      names_read += entry_name;
      ends.push_back(names_read.size());
    }
    const int read_error = errno;
    ::closedir(entries);
    if (read_error != 0) throw FailureFor(read_error, name);
    // The names are in their place in the map before any view into them is
    // taken, so that none moves under a view.
    listed = listings_.try_emplace(folder.native()).first;
    Listing& listing = listed->second;
    listing.Names = std::move(names_read);
    listing.ByFolded.reserve(ends.size());
    const std::string_view names = listing.Names;
    for (size_t k = 0, start = 0; k < ends.size(); start = ends[k++]) {
      const std::string_view entry_name = names.substr(start, ends[k] - start);
      auto [held, fresh] = listing.ByFolded.try_emplace(entry_name, entry_name);
      if (!fresh && entry_name < held->second) held->second = entry_name;
    }
  }
  auto found = listed->second.ByFolded.find(component);
  if (found == listed->second.ByFolded.end()) return std::nullopt;
  return std::string(found->second);
}

size_t FolderListings::FoldedHash::operator()(std::string_view name) const {
  size_t hash = 14695981039346656037ull;  // FNV-1a, over the name in lower case
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
  return hash;
}

bool FolderListings::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

fs::path FindShopFile(const fs::path& folder, const std::string& name) {
  FolderListings listings;
  return FindShopFile(folder, name, listings);
}

fs::path FindShopFile(const fs::path& folder, const std::string& name, FolderListings& listings) {
  if (name.empty()) throw Failure(FailureKind::BadFileName, name, "empty file name");
  if (name.find('\0') != std::string::npos) throw Failure(FailureKind::BadFileName, name, "bad file name");
  const size_t kept = name.find_last_not_of(' ') + 1;
  if (kept == 0 || kept == name.size()) return Locate(folder, name, name, listings);
  // DOS pays no heed to blanks at the end of a name: one not found as written
  // is looked for again without them.
  try {
    return Locate(folder, name, name, listings);
  } catch (const Failure& failure) {
    if (failure.Kind != FailureKind::FileNotFound && failure.Kind != FailureKind::PathAccess) throw;
  }
  return Locate(folder, name.substr(0, kept), name, listings);
}

OpenedFile::OpenedFile(const fs::path& path, std::string name) : name_(std::move(name)) {
  std::error_code error;
  if (fs::is_directory(path, error)) throw Failure(FailureKind::PathAccess, name_, "is a directory");
  // Opened without waiting, so that a pipe with no writer cannot block the start.
  do {
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (descriptor_ < 0 && errno == EINTR);
  if (descriptor_ < 0) throw FailureFor(errno, name_);
  // A device or a pipe is no text file: /dev/zero, say, would be read without end.
  struct stat info;
  if (::fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode)) {
    Close();
    throw Failure(FailureKind::DeviceIo, name_, "not a regular file");
  }
}

OpenedFile::~OpenedFile() { Close(); }

void OpenedFile::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

std::string OpenedFile::ReadAll() {
  // A byte more than any shop file holds shows the file is beyond the limits;
  // nothing after it is read, so a huge file costs no more than a small one.
  const size_t most = kMaxShopFileBytes + 1;
  // Left unfilled: only what the reads fill is copied out, so a small file
  // costs no more than its own bytes.
  const std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(most);
  size_t count = 0;
  size_t mark = std::string::npos;
  while (count < most && mark == std::string::npos) {
    ssize_t got = ::read(descriptor_, bytes.get() + count, most - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      Close();
      throw FailureFor(error, name_);
    }
    if (got == 0) break;
    // Nothing after the end mark belongs to the file, so there is no need to read it.
    const char* start = bytes.get() + count;
    const void* found = std::memchr(start, kEndOfFileMark, static_cast<size_t>(got));
    if (found != nullptr) mark = count + static_cast<size_t>(static_cast<const char*>(found) - start);
    count += static_cast<size_t>(got);
  }
  Close();
  if (mark != std::string::npos) count = mark;
  cut_ = count == most;
  // A UTF-8 character cut in two would make the rest no UTF-8 to the reader.
  if (cut_) count = WholeUtf8(std::string_view(bytes.get(), count));
  return std::string(bytes.get(), count);
}

TextFile::TextFile(std::string name, std::string bytes, bool cut)
    : name_(std::move(name)), bytes_(std::move(bytes)), cut_(cut) {
  const size_t mark = bytes_.find(kEndOfFileMark);
  if (mark != std::string::npos) {
    bytes_.resize(mark);
    cut_ = false;  // the file ends at its mark, whatever follows
  }
  line_ends_ = FindLineEnds(bytes_);
}

int TextFile::LineAt(size_t position) const {
  const auto before = std::lower_bound(line_ends_.begin(), line_ends_.end(), position);
  return static_cast<int>(before - line_ends_.begin()) + 1;
}

bool TextFile::OnlyEmptyLinesLeft() const {
  return !AtEnd() && !cut_ && bytes_.find_first_not_of("\r\n", position_) == std::string::npos;
}

size_t TextFile::NextLineEnd(size_t position) const {
  const auto next = std::lower_bound(line_ends_.begin(), line_ends_.end(), position);
  return next == line_ends_.end() ? bytes_.size() : *next;
}

void TextFile::SkipLineEnd() {
  if (AtEnd()) return;
  if (bytes_[position_] == '\r') {
    ++position_;
    while (!AtEnd() && bytes_[position_] == '\n') ++position_;
  } else if (bytes_[position_] == '\n') {
    ++position_;
  }
}

void TextFile::CheckLength(const std::string& text, const char* what, size_t start) const {
  if (text.size() > kMaxLineLength)
    throw Failure(FailureKind::CatalogueFormat, name_, std::string(what) + " longer than 255 characters",
                  LineAt(start));
}

void TextFile::CheckCut(const std::string& text, const char* what, size_t start) const {
  if (!cut_ || !AtEnd()) return;
  CheckLength(text, what, start);
  // The bytes stop inside their last line: it is refused for its length when it
  // is already too long, else the file is refused for its size.
  const size_t last_end = bytes_.find_last_of("\r\n");
  const size_t line_start = last_end == std::string::npos ? 0 : last_end + 1;
  if (bytes_.size() - line_start > kMaxLineLength)
    throw Failure(FailureKind::CatalogueFormat, name_, "line longer than 255 characters", LineAt(line_start));
  throw Failure(FailureKind::CatalogueFormat, name_,
                "file longer than " + std::to_string(kMaxShopFileBytes) + " bytes, more than a shop file holds",
                LineAt(bytes_.size()));
}

std::string TextFile::ReadLine() {
  const size_t start = position_;
  position_ = NextLineEnd(start);
  std::string line = bytes_.substr(start, position_ - start);
  SkipLineEnd();
  CheckCut(line, "line", start);
  CheckLength(line, "line", start);
  return line;
}

std::string TextFile::ReadField() {
  while (!AtEnd() && bytes_[position_] == ' ') ++position_;
  const size_t start = position_;
  std::string field;
  if (!AtEnd() && bytes_[position_] == '"') {
    size_t close = bytes_.find('"', position_ + 1);
    if (close == std::string::npos) close = bytes_.size();
    field = bytes_.substr(position_ + 1, close - position_ - 1);
    position_ = std::min(close + 1, bytes_.size());
    while (!AtEnd() && (bytes_[position_] == ' ' || bytes_[position_] == '\t')) ++position_;
  } else {
    const size_t line_end = NextLineEnd(start);
    const void* comma = std::memchr(bytes_.data() + start, ',', line_end - start);
    position_ = comma == nullptr ? line_end : static_cast<size_t>(static_cast<const char*>(comma) - bytes_.data());
    field = bytes_.substr(start, position_ - start);
  }
  if (!AtEnd() && bytes_[position_] == ',')
    ++position_;
  else
    SkipLineEnd();
  CheckCut(field, "field", start);
  CheckLength(field, "field", start);
  return field;
}

}  // namespace quorven
