// Finding, opening and reading the shop's text files.
#include "catalogue/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "console/failure.h"

namespace quorven {
namespace fs = std::filesystem;
namespace {

// The failure an operating-system error stands for, naming the file as written.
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

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// True when the path names something; a missing entry gives false, any other
// trouble in looking (a folder that may not be searched) is a failure.
bool Exists(const fs::path& path, const std::string& name) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
    throw FailureFor(error.value(), name);
  return fs::exists(status);
}

// The entry of the folder whose name matches regardless of case; when several
// do, the first in byte order, so the choice does not depend on the folder's order.
std::optional<fs::path> FindIgnoringCase(const fs::path& folder, const std::string& component,
                                         const std::string& name) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return std::nullopt;
  std::vector<std::string> matches;
  fs::directory_iterator entries(folder, error);
  if (error) throw FailureFor(error.value(), name);
  for (const fs::directory_entry& entry : entries) {
    std::string entry_name = entry.path().filename().string();
    if (SameIgnoringCase(entry_name, component)) matches.push_back(entry_name);
  }
  if (matches.empty()) return std::nullopt;
  return folder / *std::min_element(matches.begin(), matches.end());
}

// A DOS drive such as "C:": there are none here, and a missing drive counts as a
// missing file.
bool IsDriveName(const std::string& component) {
  return component.size() == 2 && component[1] == ':' &&
         ((component[0] >= 'A' && component[0] <= 'Z') || (component[0] >= 'a' && component[0] <= 'z'));
}

// The file of the name looked up (written), with failures naming the file as
// given in the shop (name).
fs::path Locate(const fs::path& folder, const std::string& looked_up, const std::string& name) {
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
    std::optional<fs::path> match = FindIgnoringCase(found, component, name);
    if (!match) {
      if ((last && in_folder) || (k == 0 && IsDriveName(component)))
        throw Failure(FailureKind::FileNotFound, name, "not found");
      throw Failure(FailureKind::PathAccess, name, "folder not found");
    }
    found = *match;
  }
  return found;
}

}  // namespace

fs::path FindShopFile(const fs::path& folder, const std::string& name) {
  if (name.empty()) throw Failure(FailureKind::BadFileName, name, "empty file name");
  if (name.find('\0') != std::string::npos) throw Failure(FailureKind::BadFileName, name, "bad file name");
  const size_t kept = name.find_last_not_of(' ') + 1;
  if (kept == 0 || kept == name.size()) return Locate(folder, name, name);
  // DOS pays no heed to blanks at the end of a name: one not found as written
  // is looked for again without them.
  try {
    return Locate(folder, name, name);
  } catch (const Failure& failure) {
    if (failure.Kind != FailureKind::FileNotFound && failure.Kind != FailureKind::PathAccess) throw;
  }
  return Locate(folder, name.substr(0, kept), name);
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
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      int error = errno;
      Close();
      throw FailureFor(error, name_);
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<size_t>(count));
    // Nothing after the end mark belongs to the file, so there is no need to read it.
    size_t mark = bytes.find(kEndOfFileMark, bytes.size() - static_cast<size_t>(count));
    if (mark != std::string::npos) {
      bytes.resize(mark);
      break;
    }
  }
  Close();
  return bytes;
}

TextFile::TextFile(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {
  bytes_.resize(std::min(bytes_.find(kEndOfFileMark), bytes_.size()));
}

int TextFile::LineAt(size_t position) const {
  // The count only ever stops between line ends, so it can go on from there.
  size_t k = 0;
  int line = 1;
  if (position >= counted_position_) {
    k = counted_position_;
    line = counted_line_;
  }
  for (; k < position && k < bytes_.size();) {
    if (bytes_[k] == '\r') {
      ++line;
      ++k;
      while (k < bytes_.size() && bytes_[k] == '\n') ++k;
    } else {
      if (bytes_[k] == '\n') ++line;
      ++k;
    }
  }
  counted_position_ = k;
  counted_line_ = line;
  return line;
}

bool TextFile::AtLineEnd() const { return !AtEnd() && (bytes_[position_] == '\r' || bytes_[position_] == '\n'); }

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

std::string TextFile::ReadLine() {
  size_t start = position_;
  while (!AtEnd() && !AtLineEnd()) ++position_;
  std::string line = bytes_.substr(start, position_ - start);
  SkipLineEnd();
  CheckLength(line, "line", start);
  return line;
}

std::string TextFile::ReadField() {
  while (!AtEnd() && bytes_[position_] == ' ') ++position_;
  size_t start = position_;
  std::string field;
  if (!AtEnd() && bytes_[position_] == '"') {
    size_t close = bytes_.find('"', position_ + 1);
    if (close == std::string::npos) close = bytes_.size();
    field = bytes_.substr(position_ + 1, close - position_ - 1);
    position_ = std::min(close + 1, bytes_.size());
    while (!AtEnd() && (bytes_[position_] == ' ' || bytes_[position_] == '\t')) ++position_;
    if (!AtEnd() && bytes_[position_] == ',')
      ++position_;
    else
      SkipLineEnd();
  } else {
    while (!AtEnd() && !AtLineEnd() && bytes_[position_] != ',') ++position_;
    field = bytes_.substr(start, position_ - start);
    if (!AtEnd() && bytes_[position_] == ',')
      ++position_;
    else
      SkipLineEnd();
  }
  CheckLength(field, "field", start);
  return field;
}

}  // namespace quorven
