// The shop checker for catalogue writers: reads a shop's files with the
// loader's walk, but goes on after each problem and lists them all, with the
// warnings on what the screens would show wrong.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorven {

struct Problem {
  std::string File;  // the file as named in the shop (QUORVEN.CFG for the configuration)
  int Line = 0;      // from 1; 0 when the problem is not on one line
  std::string Reason;
  bool Warning = false;  // the program runs, but shows something wrong; else it would not start
};

// Returns every problem that would stop the program from starting in that
// folder, and every warning, in the order the files are read; nothing for a
// sound shop.
std::vector<Problem> CheckShop(const std::filesystem::path& folder);

// Returns one problem as a line of its own: "FILE:LINE: error: reason" or
// "FILE:LINE: warning: reason" (no line end). The file's text it quotes is code
// page 437 and comes out as UTF-8, with every control character shown as '?'.
std::string ProblemLine(const Problem& problem);

// Returns the checker's output: a line for each problem, then one that counts
// the errors and warnings or says there are none, each ended by a line feed.
std::string CheckReport(const std::vector<Problem>& problems);

}  // namespace quorven
