// Checking a purse against the shop.
#include "purse/purse_check.h"

#include "purse/purse_file.h"
#include "purse/purse_text.h"

namespace quorven {

// Peeks at the purse once and turns the outcome into findings: a file problem comes back alone as
// an error, otherwise each purchase the test rejects becomes a warning.
std::vector<PurseFinding> CheckPurse(const std::string& path, const SoldTest& sold) {
  const PurseFile::OpenResult read = PurseFile::Peek(path);
  if (!read.Problem.Reason.empty()) return {{read.Problem.Line, false, read.Problem.Reason}};
  std::vector<PurseFinding> findings;
  // Calling an empty std::function would throw, so this return must stay ahead of the loop.
  if (!sold) return findings;
  const std::vector<SavedPurchase>& purchases = read.Contents.Purchases;
  for (size_t i = 0; i < purchases.size(); ++i)
    if (!sold(purchases[i]))
      findings.push_back({PurchaseLine(i), true,
                          "\"" + purchases[i].ItemName + "\" is no longer sold in " + purchases[i].CategoryTitle +
                              ": it is kept, and cannot be returned"});
  return findings;
}

}  // namespace quorven
