// Purchase records: the search by item and the removal.
#include "money/purchase_list.h"

#include <gtest/gtest.h>

#include "support/watching_host.h"

namespace quorven {
namespace {

// Builds purchase lists in memory and checks the search and the removal by slot, where slots count
// from 1. A search must match name and category exactly: case, a trailing blank and a partial name
// all make a difference. When nothing matches, the slot given is the one after the last record, 6
// for these five records and 1 for an empty list.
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

TEST(PurchaseList, RemovalMovesTheLaterRecordsUpOneSlot) {
  const std::vector<PurchaseRecord> four = {{1, "Rope", 1}, {2, "Oil", 2}, {3, "Torch", 1}, {4, "Sack", 3}};
  struct Case {
    std::vector<PurchaseRecord> records;
    size_t slot;
    std::vector<PurchaseRecord> left;
  } cases[] = {
      {{{1, "Rope", 1}}, 1, {}},
      {four, 1, {{2, "Oil", 2}, {3, "Torch", 1}, {4, "Sack", 3}}},
      {four, 3, {{1, "Rope", 1}, {2, "Oil", 2}, {4, "Sack", 3}}},
      {four, 4, {{1, "Rope", 1}, {2, "Oil", 2}, {3, "Torch", 1}}},
      {four, 5, four},  // no record in that slot: nothing moves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records.size()) + " records, slot " + std::to_string(c.slot));
    // The list gets its own copy of the records, so the removal leaves the case's data as written.
    PurchaseList list{c.records};
    RemovePurchaseRecord(list, c.slot);
    EXPECT_EQ(list.Records, c.left);
  }
}

// Long lists, up to a full one: item k stands in slot k before the removed slot
// and in slot k - 1 after it.
TEST(PurchaseList, RemovalKeepsTheOthersInOrderAtEveryLength) {
  for (size_t length : {size_t{100}, size_t{101}, kPurchaseListCapacity}) {
    // First, middle and last slot: for 100 records these are 1, 51 and 100.
    for (size_t slot : {size_t{1}, length / 2 + 1, length}) {
      SCOPED_TRACE(std::to_string(length) + " records, slot " + std::to_string(slot));
      PurchaseList list;
      for (size_t k = 1; k <= length; ++k) list.Records.push_back({1, "Item " + std::to_string(k), 1});
      RemovePurchaseRecord(list, slot);
      // A wrong size ends the test here, before the loop below reads slots that may not exist.
      ASSERT_EQ(list.Records.size(), length - 1);
      for (size_t k = 1; k < length; ++k) {
        // With slot 51 removed, slot 50 still holds Item 50 and slot 51 now holds Item 52.
        const std::string item = "Item " + std::to_string(k < slot ? k : k + 1);
        if (list.Slot(k).Name != item) {
          ADD_FAILURE() << "slot " << k << " holds " << list.Slot(k).Name << ", not " << item;
          // One misplaced record usually means the rest are shifted too, so the first is reported
          // and the others are passed over.
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorven
