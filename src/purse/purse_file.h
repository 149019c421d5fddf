// The purse file of one character or party: locked for the whole run, read
// once at start, and replaced whole and atomically at each change.
#pragma once

#include <memory>
#include <string>

#include "money/purse.h"

namespace quorven {

// Why a purse cannot be used: the file as named, the line when the problem is
// on one, and what is wrong, in plain words (UTF-8).
struct PurseProblem {
  std::string File;
  int Line = 0;  // from 1; 0 when the problem is not on one line
  std::string Reason;
  bool InUse = false;  // another run holds the purse
};

// The problem as one line for standard error, without its line end:
// "FILE:LINE: reason" (or "FILE: reason", or "FILE is in use by another
// QUORVEN run"), every control character and every
// byte that is not UTF-8 in the file's name shown as '?'.
std::string PurseProblemLine(const PurseProblem& problem);

class PurseFile : public PurseKeeper {
 public:
  struct OpenResult {
    std::unique_ptr<PurseFile> Purse;  // null when the purse is refused
    PurseContents Contents;            // what it holds; empty when it is not there yet
    PurseProblem Problem;              // why it is refused
  };

  // Takes the lock (FILE.lock beside it, made when missing and never removed:
  // the kernel frees the lock of a run that died), then reads the file: not
  // there (an empty purse, made at the first Keep), a purse, or refused: a
  // folder, unreadable, not a purse, a newer format, damaged, or in use by
  // another run. A refused purse is never written.
  static OpenResult Open(const std::string& path);

  // Reads the file without the lock, as --check does: the contents, or the
  // problem (a file that is not there is one too).
  static OpenResult Peek(const std::string& path);

  ~PurseFile() override;
  PurseFile(const PurseFile&) = delete;
  PurseFile& operator=(const PurseFile&) = delete;

  // Writes FILE.tmp-PID whole, flushes it to disk, renames it over FILE and
  // flushes the folder: the file is always the old purse or the new one. A
  // read-only purse is not replaced. Returns "" or why not.
  std::string Keep(const PurseContents& contents) override;

  bool Exists() const { return exists_; }
  const std::string& Path() const { return path_; }

 private:
  PurseFile(std::string path, int folder, std::string name, int lock);

  std::string path_;  // as named, for messages
  int folder_ = -1;   // the folder the file stands in, held open
  std::string name_;  // the file's name in it
  int lock_ = -1;     // holds the lock; -1 where none could be taken
  bool exists_ = false;
};

}  // namespace quorven
