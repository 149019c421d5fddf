// A problem or a warning of a shop's files as a person finds it: the checker
// lists them, and the start-up tells the one it stops at.
#pragma once

#include <string>

#include "console/failure.h"

namespace quorven {

struct Problem {
  // The file as a person opens it from where the program was started: the
  // shop's folder as it was named, joined with the file's name as found there
  // (as written when it was not found), the folder left out when it is ".".
  // A category file that cannot be found or read is told on the line of
  // QUORVEN.CFG that names it.
  std::string File;
  int Line = 0;          // from 1; 0 when the problem is not on one line
  std::string Reason;    // code page 437, as the files' text it quotes
  bool Warning = false;  // the program runs, but shows something wrong; else it would not start
  FailureKind Kind = FailureKind::CatalogueFormat;  // of an error: what stops the program
};

}  // namespace quorven
