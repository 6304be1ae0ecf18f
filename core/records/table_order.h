#pragma once
// The order in which a grid shows a table sorted by one column. Only the
// view is sorted: the table itself keeps its rows in load or match order.
//
// A column whose every non-empty cell is a number sorts by value (empty cells
// first). A column with an order of its own (dates, charts) sorts the cells
// that order knows by it, empty cells first and the cells it does not know
// after the others by their bytes. Any other column sorts its texts by their
// GB18030 bytes, which for the common characters is pinyin order. Rows that
// compare equal keep their table order, in both directions.
//
// It reads the table: safe for concurrent access while no one changes the table.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "records/record_table.h"

namespace bazi {

// A column's own order: a cell's place, or nothing for a cell it does not know.
using CellOrder = std::function<std::optional<uint64_t>(std::string_view cell)>;

// The table's record numbers (1-based, as recordAt takes them) in sorted order.
std::vector<uint32_t> sortedRecordNumbers(const ChartTable& table, int column, bool descending,
                                          const CellOrder& order = {});

// The records `numbers` (ascending) in sorted order; whether the column is
// numeric is judged by their cells alone.
std::vector<uint32_t> sortedRecordNumbers(const ChartTable& table,
                                          const std::vector<uint32_t>& numbers, int column,
                                          bool descending, const CellOrder& order = {});

}  // namespace bazi
