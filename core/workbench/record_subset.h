#pragma once
// Some records of the records table, by number in table order: the records
// a find shows, the matches of a query. As single records are inserted,
// replaced or removed, and records appended, the numbers follow, so they go
// on naming the same records: a removed record leaves, the numbers after an
// insertion or removal move, and a record that arrives or is replaced is
// taken in (or kept) when the subset's own test says so.
//
// Requires external synchronization; the workbench keeps its subsets on the
// window's thread.
//
// Usage:
//   RecordSubset found;
//   found.assign(findRecords(records, text, scope));
//   ... a change of the records table ...
//   found.follow(change, [&](size_t r) { return recordHolds(records.recordAt(r), text, scope); });

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "workspace/collection_edits.h"

namespace bazi {

class RecordSubset {
 public:
  // `numbers` ascending, each at most once.
  void assign(std::vector<uint32_t> numbers) { numbers_ = std::move(numbers); }
  void clear() { numbers_.clear(); }

  const std::vector<uint32_t>& numbers() const { return numbers_; }
  size_t size() const { return numbers_.size(); }
  bool empty() const { return numbers_.empty(); }
  bool holds(size_t number) const;

  // The records table had `change`. `belongs(number)` is asked of every
  // record that arrived (inserted or appended) and of a replaced one, with
  // its number after the change: true takes it in, or keeps it.
  void follow(const RecordsChange& change, const std::function<bool(size_t)>& belongs);

 private:
  std::vector<uint32_t> numbers_;
};

}  // namespace bazi
