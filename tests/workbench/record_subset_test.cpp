// Record numbers that go on naming the same records as the table changes.

#include "workbench/record_subset.h"

#include <gtest/gtest.h>

namespace bazi {
namespace {

using Kind = RecordsChange::Kind;

// Each case starts from the subset {1, 3, 5}. For example, an insertion at 2 that does not belong
// moves 3 and 5 to 4 and 6, giving {1, 4, 6}. A removal of non-member 2 moves them down to {1, 2,
// 4}.
struct FollowCase {
  const char* name;
  RecordsChange change;
  bool belongs;  // what the subset's test says of an arriving or replaced record
  std::vector<uint32_t> after;
};

TEST(RecordSubset, FollowsEveryChange) {
  const FollowCase cases[] = {
      {"an insertion before moves the later ones", {Kind::Inserted, 2}, false, {1, 4, 6}},
      {"an insertion that belongs is taken in", {Kind::Inserted, 2}, true, {1, 2, 4, 6}},
      {"an insertion after changes nothing", {Kind::Inserted, 9}, true, {1, 3, 5, 9}},
      {"a removed member leaves", {Kind::Removed, 3}, false, {1, 4}},
      {"a removal before moves the later ones", {Kind::Removed, 2}, false, {1, 2, 4}},
      {"a replaced member that no longer belongs leaves", {Kind::Replaced, 3}, false, {1, 5}},
      {"a replaced member that belongs stays", {Kind::Replaced, 3}, true, {1, 3, 5}},
      {"a replaced record that now belongs joins", {Kind::Replaced, 4}, true, {1, 3, 4, 5}},
      {"appended records that belong join", {Kind::Appended, 6, 3}, true, {1, 3, 5, 6, 7, 8}},
      {"appended records that do not, stay out", {Kind::Appended, 6, 3}, false, {1, 3, 5}},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordSubset subset;
    subset.assign({1, 3, 5});
    // The test ignores the record number and gives the same answer for every arriving or replaced
    // record.
    subset.follow(c.change, [&](size_t) { return c.belongs; });
    EXPECT_EQ(subset.numbers(), c.after);
  }
}

// holds answers for the assigned numbers alone, and clear leaves the subset empty.
TEST(RecordSubset, HoldsItsNumbersOnly) {
  RecordSubset subset;
  subset.assign({2, 7});
  EXPECT_TRUE(subset.holds(7));
  EXPECT_FALSE(subset.holds(3));
  subset.clear();
  EXPECT_TRUE(subset.empty());
}

}  // namespace
}  // namespace bazi
