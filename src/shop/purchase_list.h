// The purchase list: one record per bought item, in the order of first purchase.
#pragma once

#include <string>
#include <vector>

namespace quorven {

inline constexpr size_t kPurchaseListCapacity = 1500;

// A purchase record held as its three values, so that any quantity and any name
// come back exactly as they went in.
struct PurchaseRecord {
  float Quantity = 0;
  std::string Name;
  float Category = 0;
  bool operator==(const PurchaseRecord&) const = default;
};

struct PurchaseList {
  std::vector<PurchaseRecord> Records;  // slots 1..n are Records[0..n-1]
};

}  // namespace quorven
