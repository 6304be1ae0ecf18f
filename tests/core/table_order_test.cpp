// Sorting a grid's view by one column: numbers by value, texts by GB18030
// order, equal rows in table order both ways.

#include "records/table_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bazi {
namespace {

constexpr int kColumn = 10;  // 兄弟姐妹数量

ChartTable tableOf(const std::vector<std::string>& cells) {
  ChartTable table;
  table.writeTitles();
  for (size_t i = 0; i < cells.size(); ++i) {
    ChartRecord record;
    record[0] = "r" + std::to_string(i + 1);
    record[kColumn] = cells[i];
    table.appendRecord(record);
  }
  return table;
}

struct SortCase {
  const char* name;
  std::vector<std::string> cells;
  bool descending;
  std::vector<uint32_t> order;
};

const SortCase kCases[] = {
    {"numbers by value, not by text", {"10", "9", "2"}, false, {3, 2, 1}},
    {"numbers reversed", {"10", "9", "2"}, true, {1, 2, 3}},
    {"decimals, signs and blanks around", {" 1.5", "-2", "1.25 "}, false, {2, 3, 1}},
    {"empty cells of a numeric column first", {"3", "", "1"}, false, {2, 3, 1}},
    {"one text makes the column text", {"10", "x", "2"}, false, {1, 3, 2}},
    {"an empty column keeps table order", {"", "", ""}, false, {1, 2, 3}},
    {"names in pinyin order", {"张三", "李四", "王五"}, false, {2, 3, 1}},
    {"dates in time order",
     {"1990-05-12 10:00", "1985-11-03 08:30", "1990-05-02 23:00"},
     false,
     {2, 3, 1}},
    {"equal texts keep table order ascending", {"乙", "甲", "乙", "甲"}, false, {2, 4, 1, 3}},
    {"and descending", {"乙", "甲", "乙", "甲"}, true, {1, 3, 2, 4}},
};

TEST(TableOrder, SortsTheViewByOneColumn) {
  for (const SortCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const ChartTable table = tableOf(c.cells);
    EXPECT_EQ(sortedRecordNumbers(table, kColumn, c.descending), c.order);
  }
}

TEST(TableOrder, LeavesTheTableAsItWas) {
  const ChartTable table = tableOf({"2", "1"});
  sortedRecordNumbers(table, kColumn, false);
  EXPECT_EQ(table.recordAt(1).field(0), "r1");
  EXPECT_EQ(table.recordAt(2).field(0), "r2");
}

TEST(TableOrder, AnEmptyTableHasNoOrder) {
  EXPECT_TRUE(sortedRecordNumbers(tableOf({}), 0, false).empty());
}

}  // namespace
}  // namespace bazi
