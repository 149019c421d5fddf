// The purchase list: one record per bought item, in the order of first purchase,
// with the record search and the removal of a record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorven {

inline constexpr size_t kPurchaseListCapacity = 1500;

// A purchase record held as its three values, so that any quantity and any name
// come back exactly as they went in.
struct PurchaseRecord {
  PurchaseRecord() = default;
  PurchaseRecord(float quantity, std::string name, float category, std::string saved_title = {})
      : Quantity(quantity), Name(std::move(name)), Category(category), SavedTitle(std::move(saved_title)) {}

  float Quantity = 0;
  std::string Name;
  float Category = 0;
  // The category's title as it was when the item was bought, for a record
  // that a purse brought from a run whose shop named it otherwise; empty: the
  // title the shop gives its category now.
  std::string SavedTitle;
  bool operator==(const PurchaseRecord&) const = default;
};

struct PurchaseList {
  std::vector<PurchaseRecord> Records;  // slots 1..n are Records[0..n-1]

  bool Full() const { return Records.size() >= kPurchaseListCapacity; }
  // Slots are numbered from 1.
  PurchaseRecord& Slot(size_t slot) { return Records[slot - 1]; }
  const PurchaseRecord& Slot(size_t slot) const { return Records[slot - 1]; }
};

struct RecordSearch {
  size_t Slot = 0;  // the record's slot, or the first empty slot when not found
  bool Found = false;
};

// Returns the slot of the record of one item, or the first empty slot when it
// has none: the same name and the same category, compared whole and case for
// case, so that no item ever adds to or takes from another's record.
RecordSearch FindPurchaseRecord(const PurchaseList& list, std::string_view name, float category);

// Removes the record in that slot; the records after it move up one slot each.
void RemovePurchaseRecord(PurchaseList& list, size_t slot);

}  // namespace quorven
