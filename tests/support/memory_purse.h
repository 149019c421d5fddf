// A purse kept in memory: each Keep recorded, and a failure on demand.
#pragma once

#include <string>
#include <vector>

#include "money/purse.h"

namespace quorven::testing {

class MemoryPurse : public PurseKeeper {
 public:
  std::string Keep(const PurseContents& contents) override {
    ++Tries;
    if (!FailWith.empty()) return FailWith;
    Kept.push_back(contents);
    return "";
  }

  // The purse as last kept; an empty one before the first Keep.
  PurseContents Last() const { return Kept.empty() ? PurseContents{} : Kept.back(); }

  std::string FailWith;  // when set, every Keep fails with it and keeps nothing
  int Tries = 0;
  std::vector<PurseContents> Kept;  // each purse kept, in order
};

}  // namespace quorven::testing
