// Purchase records: the search by item and the removal.
#include "money/purchase_list.h"

#include <gtest/gtest.h>

#include "support/watching_host.h"

namespace quorven {
namespace {

TEST(PurchaseList, FindsOnlyTheRecordOfTheSameNameAndCategory) {
  PurchaseList list;
  list.Records = {{1, "Rope, silk", 1}, {2, "Rope", 2}, {3, "rope", 1}, {4, "Rope", 1}, {5, "Rope ", 1}};
  struct Case {
    const char* name;
    float category;
    size_t slot;
    bool found;
  } cases[] = {
      {"Rope", 1, 4, true},       {"Rope", 2, 2, true},  {"rope", 1, 3, true}, {"Rope ", 1, 5, true},
      {"Rope, silk", 1, 1, true}, {"Rope", 3, 6, false}, {"Rop", 1, 6, false}, {"silk", 1, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordSearch search = FindPurchaseRecord(list, c.name, c.category);
    EXPECT_EQ(search.Slot, c.slot);
    EXPECT_EQ(search.Found, c.found);
  }
  EXPECT_EQ(FindPurchaseRecord(PurchaseList{}, "Rope", 1).Slot, 1u);
}

TEST(PurchaseList, RemovalKeepsTheOthersInOrderAtEveryLength) {
  for (size_t length : {size_t{1}, size_t{100}, size_t{101}, kPurchaseListCapacity}) {
    for (size_t slot : {size_t{1}, length / 2 + 1, length}) {
      SCOPED_TRACE(std::to_string(length) + " records, slot " + std::to_string(slot));
      PurchaseList list;
      for (size_t i = 1; i <= length; ++i) list.Records.push_back({1, "Item " + std::to_string(i), 1});
      std::vector<PurchaseRecord> expected = list.Records;
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(slot - 1));
      RemovePurchaseRecord(list, slot);
      EXPECT_EQ(list.Records, expected);
    }
  }
}

}  // namespace
}  // namespace quorven
