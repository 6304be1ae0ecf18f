#include "records/table_order.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace bazi {
namespace {

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<double> numberIn(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The column's values when every non-empty cell is a number and one is;
// empty cells take the lowest value.
std::optional<std::vector<double>> numericKeys(const std::vector<std::string_view>& cells) {
  std::vector<double> keys(cells.size());
  bool anyNumber = false;
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::string_view cell = trimmed(cells[i]);
    if (cell.empty()) {
      keys[i] = -std::numeric_limits<double>::infinity();
      continue;
    }
    const std::optional<double> value = numberIn(cell);
    if (!value) return std::nullopt;
    keys[i] = *value;
    anyNumber = true;
  }
  if (!anyNumber) return std::nullopt;
  return keys;
}

// Stable, so equal rows keep table order whichever way the column sorts.
// Keys travel with their record numbers, so a comparison reads neighbouring
// memory rather than two far places of a million-entry list.
template <typename Key>
std::vector<uint32_t> orderBy(const std::vector<Key>& keys, bool descending) {
  struct Entry {
    Key key;
    uint32_t record;
  };
  std::vector<Entry> entries(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) entries[i] = {keys[i], static_cast<uint32_t>(i + 1)};
  if (descending) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return b.key < a.key; });
  } else {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
  }
  std::vector<uint32_t> order(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].record;
  return order;
}

// Empty cells, then the cells the order knows in its order, then the others
// by their bytes.
struct OrderedCell {
  int rank = 0;  // 0 empty, 1 known, 2 not known
  uint64_t place = 0;
  std::string_view text;

  bool operator<(const OrderedCell& other) const {
    if (rank != other.rank) return rank < other.rank;
    return rank == 1 ? place < other.place : text < other.text;
  }
};

std::vector<OrderedCell> orderedCells(const std::vector<std::string_view>& cells,
                                      const CellOrder& order) {
  std::vector<OrderedCell> keys(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    if (trimmed(cells[i]).empty()) continue;
    const std::optional<uint64_t> place = order(cells[i]);
    keys[i] = place ? OrderedCell{1, *place, {}} : OrderedCell{2, 0, cells[i]};
  }
  return keys;
}

}  // namespace

std::vector<uint32_t> sortedRecordNumbers(const ChartTable& table, int column, bool descending,
                                          const CellOrder& order) {
  std::vector<uint32_t> numbers(table.recordCount());
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<uint32_t>(i + 1);
  return sortedRecordNumbers(table, numbers, column, descending, order);
}

std::vector<uint32_t> sortedRecordNumbers(const ChartTable& table,
                                          const std::vector<uint32_t>& numbers, int column,
                                          bool descending, const CellOrder& order) {
  std::vector<std::string_view> cells(numbers.size());
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = table.recordAt(numbers[i]).field(column);
  std::vector<uint32_t> positions;
  if (const auto values = numericKeys(cells)) {
    positions = orderBy(*values, descending);
  } else if (order) {
    positions = orderBy(orderedCells(cells, order), descending);
  } else {
    // string_view compares its bytes as unsigned, which is GB18030 order.
    positions = orderBy(cells, descending);
  }
  for (uint32_t& position : positions) position = numbers[position - 1];
  return positions;
}

}  // namespace bazi
