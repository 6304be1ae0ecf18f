// The stored rows the collection keeps per record: every origin reads back as
// it was given, through appends, inserts and removals, however large its
// file number or row.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "records/collection.h"

namespace bazi {
namespace {

TEST(RecordOrigins, EveryOriginReadsBackAsGiven) {
  const struct {
    const char* name;
    RecordOrigin origin;
  } kCases[] = {
      {"row not known", {0, 0}},
      {"an ordinary row", {3, 1234567}},
      {"the largest short row", {1, (int64_t{1} << 48) - 1}},
      {"a row past 48 bits", {1, int64_t{1} << 48}},
      {"the largest row", {2, std::numeric_limits<int64_t>::max()}},
      {"a negative row", {2, -5}},
      {"the largest short file", {(1u << 15) - 1, 7}},
      {"a file past 15 bits", {1u << 15, 7}},
      {"the largest file", {std::numeric_limits<uint32_t>::max(), 9}},
  };
  Collection collection;
  for (const auto& c : kCases) collection.append(c.origin);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(collection.originOf(i + 1), kCases[i].origin) << kCases[i].name;
    if (kCases[i].origin.row != 0) {
      EXPECT_EQ(collection.recordWith(kCases[i].origin), i + 1) << kCases[i].name;
    }
  }
  EXPECT_EQ(collection.recordsOf(2), 2u);
  EXPECT_EQ(collection.recordsOf(std::numeric_limits<uint32_t>::max()), 1u);
}

TEST(RecordOrigins, InsertsAndRemovalsKeepTheOthersInPlace) {
  Collection collection;
  const RecordOrigin far{1u << 20, int64_t{1} << 50};
  collection.append({0, 1});
  collection.append(far);
  collection.insert(1, {0, 2});
  collection.insert(4, {1u << 16, 3});
  collection.remove(3);
  const std::vector<RecordOrigin> expected = {{0, 2}, {0, 1}, {1u << 16, 3}};
  ASSERT_EQ(collection.recordCount(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(collection.originOf(i + 1), expected[i]);
  EXPECT_EQ(collection.recordWith(far), std::nullopt);
  collection.clear();
  collection.append(far);
  EXPECT_EQ(collection.originOf(1), far);
}

}  // namespace
}  // namespace bazi
