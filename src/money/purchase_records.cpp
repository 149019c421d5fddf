// Finding and removing purchase records.
#include "money/purchase_list.h"

namespace quorven {

RecordSearch FindPurchaseRecord(const PurchaseList& list, std::string_view name, float category) {
  for (size_t i = 0; i < list.Records.size(); ++i) {
    const PurchaseRecord& record = list.Records[i];
    if (record.Name == name && record.Category == category) return {i + 1, true};
  }
  // Three records give slot 4 and an empty list slot 1; Slot() must not be given that number until
  // a record is appended.
  return {list.Records.size() + 1, false};
}

void RemovePurchaseRecord(PurchaseList& list, size_t slot) {
  // Slot 0, or the one past the end that a failed search returns, leaves the list unchanged; erase
  // there would be undefined behaviour.
  if (slot < 1 || slot > list.Records.size()) return;
  list.Records.erase(list.Records.begin() + static_cast<std::ptrdiff_t>(slot - 1));
}

}  // namespace quorven
