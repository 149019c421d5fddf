// The shop checker for catalogue writers: reads a shop's files with the
// loader's walk, but goes on after each problem and lists them all.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorven {

struct Problem {
  std::string File;  // the file as named in the shop (QUORVEN.CFG for the configuration)
  int Line = 0;      // from 1; 0 when the problem is not on one line
  std::string Reason;
};

// Every problem that would stop the program from starting in that folder, in
// the order the files are read; empty for a sound shop.
std::vector<Problem> CheckShop(const std::filesystem::path& folder);

// One problem as a line of its own: "FILE:LINE: reason" (no line end), with
// every control character shown as '?', as it may quote the shop's files.
std::string ProblemLine(const Problem& problem);

}  // namespace quorven
