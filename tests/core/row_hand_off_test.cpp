// Rows made on one thread and taken on another arrive whole and in order,
// and a failure on either side ends both.

#include "records/row_hand_off.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bazi {
namespace {

void makeRows(const RowPut& put, int count, int failAt = -1) {
  std::array<std::string, kFieldCount> texts;
  RecordFields fields;
  for (int i = 0; i < count; ++i) {
    if (i == failAt) throw std::runtime_error("no such line");
    for (int k = 0; k < kFieldCount; ++k) {
      texts[k] =
          std::to_string(i) + "/" + std::to_string(k) + std::string(static_cast<size_t>(k), 'x');
      fields[k] = texts[k];
    }
    put(fields);
  }
}

TEST(RowHandOff, EveryRowArrivesWholeAndInOrder) {
  std::vector<std::string> seen;
  size_t told = 0;
  handRowsOver(
      [](const RowPut& put) { makeRows(put, 5000); },
      [&seen](const RecordFields& row) {
        const std::string_view last = row[25];
        ASSERT_EQ(last, std::string(last.substr(0, last.find('/'))) + "/25" + std::string(25, 'x'));
        seen.emplace_back(row[0]);
      },
      [&told](size_t taken) { told = taken; });
  ASSERT_EQ(seen.size(), 5000u);
  for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], std::to_string(i) + "/0");
  EXPECT_EQ(told, 5000u);
}

TEST(RowHandOff, AFailureOnEitherSideEndsBoth) {
  size_t taken = 0;
  EXPECT_THROW(handRowsOver([](const RowPut& put) { makeRows(put, 3000, 2000); },
                            [&taken](const RecordFields&) { ++taken; }, [](size_t) {}),
               std::runtime_error);
  EXPECT_LE(taken, 2000u);
  taken = 0;
  EXPECT_THROW(handRowsOver([](const RowPut& put) { makeRows(put, 100000); },
                            [&taken](const RecordFields&) {
                              if (++taken == 1500) throw std::length_error("disk full");
                            },
                            [](size_t) {}),
               std::length_error);
  EXPECT_EQ(taken, 1500u) << "nothing is taken after the failure";
}

}  // namespace
}  // namespace bazi
