// The file that stands in for the printer (--print-to): each report appended whole.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "console/host.h"
#include "printing/submission.h"

namespace quorven {

// One file as the system tells files apart: a path can come to name another
// file between two tries (a FIFO removed and a regular file made in its place).
struct FileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  mode_t Type = 0;  // the S_IFMT bits: a number the system gave again is not taken for the same file
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// How much of a report a file holds from the tries at it, and which file that is.
struct FilePart {
  FileIdentity File;
  size_t Taken = 0;
};

// What a try at appending a report left: its result, and what the file holds
// of the report from it (all of it once taken).
struct AppendOutcome {
  PrintResult Result;
  FilePart Part;
};

// Appends `bytes` to the file at `path`, creating it when it is not there.
// What an earlier try at the same report left in a device or pipe (`earlier`)
// is not sent again, as long as the path still names that file; any other file
// gets the report from its first byte. A regular file gets the report whole or
// not at all: a write that fails part way takes back what it added. A device or
// pipe that does not take it all by the deadline, or an interruption, ends the
// write, and it keeps what it took. A pipe whose reader goes away keeps
// nothing: the bytes still in it are lost, and the next reader is a new one. A
// FIFO that nobody reads when a try opens it keeps nothing either. Any failure
// is a refusal whose reason names the file.
AppendOutcome AppendToFile(const std::string& path, const std::string& bytes, const FilePart& earlier,
                           std::chrono::milliseconds deadline, const Interrupted& interrupted);

}  // namespace quorven
