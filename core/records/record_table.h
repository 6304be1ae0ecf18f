#pragma once
// RecordTable and ResultTable: ordered lists of chart records as a grid shows
// them, with a title row 0, the records from row 1 and one empty trailing row.
//
// Records are packed one compact block each into large chunks, so a million
// records cost one pointer plus their bytes and a small header, not 26 heap
// strings apiece; a text that recurs in its column (a place, a schooling, a
// lunar date) is kept once and coded in the records. A table may also list records of another table
// without copying them: it then keeps that table's chunks alive, so its records stay as they were
// whatever becomes of the other table.
//
// A table requires external synchronization while it changes; a table no one changes is safe for
// concurrent access.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "records/chart_record.h"
#include "records/text_dictionary.h"

namespace bazi {

inline constexpr int kDefaultColumnWidth = 60;

// One state of a table's records: two tables, or one table at two moments,
// with equal stamps hold the same records under the same numbers, as far as
// the table's own changes tell (an emptying, an edit of one record, records
// appended).
struct TableStamp {
  size_t resets = 0;
  size_t edits = 0;
  size_t records = 0;
  bool operator==(const TableStamp&) const = default;
};
inline constexpr int kDefaultRowHeight = 24;

class ChartTable {
 public:
  ChartTable();
  ChartTable(const ChartTable&) = delete;
  ChartTable& operator=(const ChartTable&) = delete;
  ChartTable(ChartTable&&) = default;
  ChartTable& operator=(ChartTable&&) = default;

  // Empties every cell, titles included; the row count becomes 2.
  void resetTable();
  // Writes ColumnTitles into row 0.
  void writeTitles();
  // Writes one title cell of row 0 (the load writes them one by one).
  void writeTitle(int column);
  // Appends a record as the new last row before the empty trailing row.
  void appendRecord(const ChartRecord& record);
  void appendRecord(const std::array<std::string_view, kFieldCount>& fields);
  void appendRecord(RecordView record);
  // Appends records of `source` (1-based numbers, as recordAt takes them)
  // without copying their bytes.
  void appendShared(const ChartTable& source, std::span<const size_t> numbers);
  // The edits of single records the window makes to its collection. A new
  // record is stored apart and the one it replaces or removes stays in
  // storage, so a table listing that one keeps showing it.
  void replaceRecord(size_t i, const std::array<std::string_view, kFieldCount>& fields);
  // The record becomes record i (1 to recordCount() + 1); those from i on move down.
  void insertRecord(size_t i, const std::array<std::string_view, kFieldCount>& fields);
  void removeRecord(size_t i);
  // Row count minus 2.
  size_t recordCount() const { return blocks_.size(); }
  // Record i, 1-based as in the grid.
  RecordView recordAt(size_t i) const { return RecordView(blocks_[i - 1]); }
  // Sets the fixed widths of the narrow columns and of "八字".
  void applyColumnWidths();

  // What the grid shows.
  size_t rowCount() const { return blocks_.size() + 2; }
  std::string_view cell(size_t row, int column) const;
  std::string_view titleAt(int column) const;
  bool hasTitles() const;
  int columnWidth(int column) const { return columnWidths_[column]; }

  // How often the table was emptied: with recordCount and editCount, tells
  // whoever keeps something per record whether the records are still the
  // ones it saw.
  size_t resetCount() const { return resets_; }
  // How many single records were replaced, inserted or removed (appends at
  // the end are not counted).
  size_t editCount() const { return edits_; }
  TableStamp stamp() const { return {resets_, edits_, blocks_.size()}; }

  // Bytes of the records stored in this table's own chunks, for the benchmarks.
  size_t storedBytes() const { return storedBytes_; }

 private:
  struct FreeChunk {
    void operator()(char* memory) const { std::free(memory); }
  };
  using Chunk = std::unique_ptr<char[], FreeChunk>;
  // The chunks a table filled since it was last emptied. Other tables that
  // list records of them hold the storage too.
  struct Storage {
    std::vector<Chunk> chunks;
    TextDictionary dictionary;  // the chunks' headers point at it
  };
  using Fields = std::array<std::string_view, kFieldCount>;
  static Chunk allocateChunk(size_t bytes);
  void startChunk(size_t bytes);
  char* allocateBlock(size_t bytes);
  const char* storeRecord(const Fields& fields);
  const char* storeWide(const Fields& fields);
  const char* storeCompact(const Fields& fields);
  void holdStorageOf(const ChartTable& source);
  void hold(const std::shared_ptr<const Storage>& storage);

  std::vector<const char*> blocks_;
  std::shared_ptr<Storage> own_;
  // Other tables' storage that some of blocks_ point into.
  std::vector<std::shared_ptr<const Storage>> held_;
  size_t chunkUsed_ = 0;
  size_t chunkSize_ = 0;
  size_t storedBytes_ = 0;
  size_t resets_ = 0;
  size_t edits_ = 0;
  std::array<bool, kFieldCount> titleWritten_{};
  std::array<int, kFieldCount> columnWidths_{};
};

// The charts of the last load.
using RecordTable = ChartTable;
// The matches of the last query.
using ResultTable = ChartTable;

}  // namespace bazi
