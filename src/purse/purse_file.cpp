// The purse file: the lock beside it, reading it at start, and the atomic
// replacement at each change.
#include "purse/purse_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/cp437.h"
#include "purse/purse_text.h"

namespace quorven {
namespace {

// No purse of 1500 purchases comes near this, with names of 255 characters
// of three bytes each; a larger file is no purse, and is not read whole.
constexpr off_t kLargestPurse = 4 << 20;

struct Place {
  std::string Folder;  // where the file stands, "." for the current folder
  std::string Name;    // its name there
};

// Where the purse is: through a symbolic link to the file it names, so that
// the link stays and two links to one purse share its lock.
Place PlaceOf(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path file = path;
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(file, error))) {
    const fs::path target = fs::canonical(file, error);
    if (!error) file = target;
  }
  const std::string folder = file.parent_path().string();
  return {folder.empty() ? "." : folder, file.filename().string()};
}

std::string Errno(int error) { return std::strerror(error); }

// A fixed text of a problem, kept whole in the program's data, where a check
// of its spelling reads it, instead of built inline in pieces.
[[gnu::noinline]] std::string Words(const char* text) { return text; }

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Takes the run's lock: FILE.lock, made when missing. Where it cannot be made
// (a read-only folder) the purse itself is locked, or none when it is not
// there either: nothing can be written then. Returns the descriptor, -1 for
// none; false with the reason when the lock is refused.
bool TakeLock(int folder, const std::string& name, int& lock, std::string& reason, bool& in_use) {
  const std::string lock_name = name + ".lock";
  lock = ::openat(folder, lock_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (lock < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    lock = ::openat(folder, lock_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (lock < 0 && errno == ENOENT) lock = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (lock < 0) {
    if (errno == ENOENT) return true;
    reason = "cannot open its lock " + lock_name + ": " + Errno(errno);
    return false;
  }
  while (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    Close(lock);
    in_use = error == EWOULDBLOCK;
    reason = in_use ? Words("in use by another QUORVEN run") : "cannot lock " + lock_name + ": " + Errno(error);
    return false;
  }
  return true;
}

// Reads the file: false with the problem when it is no purse; exists false
// when it is not there.
bool ReadPurse(int folder, const std::string& name, PurseContents& contents, bool& exists, PurseProblem& problem) {
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  exists = fd >= 0 || errno != ENOENT;
  if (fd < 0) {
    if (errno == ENOENT) return true;
    problem.Reason = errno == EISDIR ? Words("is a folder, not a purse") : Errno(errno);
    return false;
  }
  std::string text;
  struct stat info;
  bool read_all = false;
  if (::fstat(fd, &info) != 0) {
    problem.Reason = Errno(errno);
  } else if (S_ISDIR(info.st_mode)) {
    problem.Reason = Words("is a folder, not a purse");
  } else if (!S_ISREG(info.st_mode)) {
    problem.Reason = Words("is not a regular file, so no purse");
  } else if (info.st_size > kLargestPurse) {
    problem.Reason = "is larger than any purse (" + std::to_string(kLargestPurse) + " bytes)";
  } else {
    text.resize(static_cast<size_t>(info.st_size) + 1);
    size_t got = 0;
    for (;;) {
      if (got == text.size()) text.resize(text.size() * 2);
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        problem.Reason = Errno(errno);
        break;
      }
      if (n == 0) {
        read_all = true;
        break;
      }
      got += static_cast<size_t>(n);
      if (got > static_cast<size_t>(kLargestPurse)) {
        problem.Reason = "is larger than any purse (" + std::to_string(kLargestPurse) + " bytes)";
        break;
      }
    }
    text.resize(got);
  }
  ::close(fd);
  if (!read_all) return false;
  PurseText read = ReadPurseText(text);
  if (!read.Read()) {
    problem.Line = read.ProblemLine;
    problem.Reason = std::move(read.Problem);
    return false;
  }
  contents = std::move(read.Contents);
  return true;
}

// Writes the whole text, through interrupted and partial writes.
bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

PurseFile::OpenResult Refused(const std::string& path, std::string reason) {
  PurseFile::OpenResult result;
  result.Problem = {path, 0, std::move(reason)};
  return result;
}

}  // namespace

std::string PurseProblemLine(const PurseProblem& problem) {
  std::string line;
  for (size_t position = 0; position < problem.File.size();) {
    const size_t start = position;
    char32_t character;
    if (!DecodeUtf8(problem.File, position, character))
      line += '?', ++position;
    else if (character < 32 || (character >= 127 && character < 160))
      line += '?';
    else
      line.append(problem.File, start, position - start);
  }
  if (problem.Line > 0) line += ":" + std::to_string(problem.Line);
  return line + (problem.InUse ? " is " : ": ") + problem.Reason;
}

PurseFile::OpenResult PurseFile::Open(const std::string& path) {
  if (path.empty()) return Refused(path, Words("no file named"));
  const Place place = PlaceOf(path);
  if (place.Name.empty() || place.Name == "." || place.Name == "..")
    return Refused(path, Words("is a folder, not a purse"));
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return Refused(path, Words("is a folder, not a purse"));
  int folder = ::open(place.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return Refused(path, "its folder: " + Errno(errno));
  int lock = -1;
  std::string reason;
  bool in_use = false;
  if (!TakeLock(folder, place.Name, lock, reason, in_use)) {
    Close(folder);
    OpenResult refused = Refused(path, std::move(reason));
    refused.Problem.InUse = in_use;
    return refused;
  }
  OpenResult result;
  result.Problem.File = path;
  bool exists = false;
  if (!ReadPurse(folder, place.Name, result.Contents, exists, result.Problem)) {
    Close(lock);
    Close(folder);
    result.Contents = {};
    return result;
  }
  result.Purse.reset(new PurseFile(path, folder, place.Name, lock));
  result.Purse->exists_ = exists;
  return result;
}

PurseFile::OpenResult PurseFile::Peek(const std::string& path) {
  if (path.empty()) return Refused(path, Words("no file named"));
  const Place place = PlaceOf(path);
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return Refused(path, Words("is a folder, not a purse"));
  int folder = ::open(place.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return Refused(path, "its folder: " + Errno(errno));
  OpenResult result;
  result.Problem.File = path;
  bool exists = false;
  const bool read = ReadPurse(folder, place.Name, result.Contents, exists, result.Problem);
  Close(folder);
  if (read && !exists) result.Problem.Reason = Errno(ENOENT);
  if (!read || !exists) result.Contents = {};
  return result;
}

PurseFile::PurseFile(std::string path, int folder, std::string name, int lock)
    : path_(std::move(path)), folder_(folder), name_(std::move(name)), lock_(lock) {}

PurseFile::~PurseFile() {
  Close(lock_);
  Close(folder_);
}

std::string PurseFile::Keep(const PurseContents& contents) {
  const std::string text = WritePurseText(contents);
  auto failed = [&](int error) { return Errno(error) + " (" + path_ + ")"; };

  // The old file's mode stays; a purse made read-only is not replaced, as the
  // folder's rights alone would let it be.
  struct stat old;
  mode_t mode = 0;
  if (::fstatat(folder_, name_.c_str(), &old, 0) == 0) {
    if ((old.st_mode & 0222) == 0) return Words("the purse is read-only (") + path_ + ")";
    if (::faccessat(folder_, name_.c_str(), W_OK, AT_EACCESS) != 0)
      return errno == EACCES ? Words("the purse is read-only (") + path_ + ")" : failed(errno);
    mode = old.st_mode & 07777;
  } else if (errno != ENOENT) {
    return failed(errno);
  }

  // The temporary's name is this run's alone; one left by a run that died
  // with the same process number is stale, as this run holds the lock.
  const std::string temporary = name_ + ".tmp-" + std::to_string(::getpid());
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY;
  int fd = ::openat(folder_, temporary.c_str(), flags, 0644);
  if (fd < 0 && errno == EEXIST && ::unlinkat(folder_, temporary.c_str(), 0) == 0)
    fd = ::openat(folder_, temporary.c_str(), flags, 0644);
  if (fd < 0) return failed(errno);

  int error = 0;
  if (mode != 0 && ::fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && !WriteAll(fd, text)) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(folder_, temporary.c_str(), folder_, name_.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(folder_, temporary.c_str(), 0);
    return failed(error);
  }
  exists_ = true;
  // The rename is on disk only once the folder is.
  if (::fsync(folder_) != 0) return failed(errno);
  return "";
}

}  // namespace quorven
