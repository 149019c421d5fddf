// A purse that outlives the run: the money, how it was entered and the
// purchases, as they are kept between runs, and the keeper the run hands
// each change to.
#pragma once

#include <string>
#include <vector>

namespace quorven {

// One purchase as a purse keeps it: what was bought and where, named as the
// shop named them when it was bought (code page 437 texts).
struct SavedPurchase {
  float Quantity = 0;
  float Category = 0;         // the category's number in the shop then
  std::string CategoryTitle;  // its title then
  std::string ItemName;
  bool operator==(const SavedPurchase&) const = default;
};

struct PurseContents {
  float Funds = 0;
  bool ConverterUsed = false;
  std::vector<SavedPurchase> Purchases;  // in the purchase list's order
  bool operator==(const PurseContents&) const = default;
};

// Where the run keeps its purse: each change is handed over whole before the
// screen shows it.
class PurseKeeper {
 public:
  virtual ~PurseKeeper() = default;
  // Writes the purse whole, replacing what was kept; returns "" once it is
  // safely kept, or else why not, in plain words (UTF-8). What was kept before
  // stays as it was when it fails.
  virtual std::string Keep(const PurseContents& contents) = 0;
};

}  // namespace quorven
