// The purse for --check: what is wrong with the file, and each purchase whose
// item the shop no longer sells.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "money/purse.h"

namespace quorven {

struct PurseFinding {
  int Line = 0;  // from 1; 0 when the problem is not on one line
  bool Warning = false;
  std::string Reason;  // code page 437: the names as the shop has them
};

// Whether the shop still sells the item a purchase was bought as.
using SoldTest = std::function<bool(const SavedPurchase&)>;

// Reads the purse without its lock (a purse in use is checked all the same)
// and never writes it: the one problem that refuses it, or a warning for each
// purchase the shop no longer sells, in the file's order. With no test (a shop
// that has errors of its own) the purchases are not weighed.
std::vector<PurseFinding> CheckPurse(const std::string& path, const SoldTest& sold);

}  // namespace quorven
