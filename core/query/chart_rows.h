#pragma once
// The set condition rows of one query, planned once for both readers of a
// chart: the decomposed chart, for any chart text, and the indexed chart, for
// the charts the chart index holds as four stem-branch pairs, when the index
// serves the query. Whether it does is decided here alone (see the
// constructor); the query, the live count and whatever else tests rows read
// every chart through these.
//
// Planned rows are only read while charts are tested: safe for concurrent
// access, each thread with a ChartWork of its own.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/chart_analysis.h"
#include "conditions/condition_panel.h"
#include "index/chart_index.h"
#include "records/record_table.h"
#include "timing/record_timing.h"

namespace bazi {

// What one thread needs to test charts: the chart it decomposed last, the
// record's 性别, and the timing facts of a record the index does not hold.
struct ChartWork {
  ChartAnalysis analysis;
  std::string gender;
  timing::TimingReader timingReader;
  timing::RecordTiming timing;
};

// Bit i: the i-th set row of a ChartRows holds.
using RowBits = std::bitset<kRowCount>;

class EventTables;

class ChartRows {
 public:
  // The rows of `panel` whose subject is set, in evaluation order, for the
  // charts of `records`. The index serves when it is given (the index of
  // `records`), there is a row, the index holds some chart as four pairs,
  // and the tables of the pillar shapes hold every text the calculator gives
  // them; it then reads the charts it holds as `records` is now.
  ChartRows(const ConditionPanel& panel, const RecordTable& records, const ChartIndex* index,
            PillarCalculator& calculator);
  ~ChartRows();
  ChartRows(const ChartRows&) = delete;
  ChartRows& operator=(const ChartRows&) = delete;

  size_t size() const { return groups_.size(); }
  bool empty() const { return groups_.empty(); }
  // Row i in evaluation order: its group and its number within the group.
  Group groupOf(size_t i) const { return groups_[i]; }
  int numberOf(size_t i) const { return numbers_[i]; }
  bool indexServes() const { return indexed_ != nullptr; }
  // How many of the rows the index answers by look-ups on the charts' shapes.
  size_t lookUpRows() const;

  // Whether every row holds for record `r` of the table. An indexed chart is
  // read until its first failing row; a decomposed chart has every row
  // tested, as the query always tested it.
  bool allHold(size_t r, RecordView record, ChartWork& work) const;
  // Bit i: row i holds for record `r`.
  RowBits holding(size_t r, RecordView record, ChartWork& work) const;

  // allHold for a run of records in two steps: `candidates` sets `out` to the
  // records of [first, end) that pass every row the index answers by
  // look-ups on their shapes (a few table reads a chart, row by row over the
  // run), then othersHold tests the other rows on each candidate. Together
  // they hold for the records allHold holds for. `candidates` returns true
  // when othersHold holds for every candidate: the look-ups were every row,
  // on every chart of the run.
  bool candidates(size_t first, size_t end, std::vector<size_t>& out) const;
  bool othersHold(size_t r, RecordView record, ChartWork& work) const;

  struct Decomposed;
  struct Indexed;

 private:
  // The index's entry of record `r` when the index serves, or null.
  const IndexedChart* indexedEntry(size_t r) const;
  // The 性别 of record `r`, from the index where it keeps it.
  const std::string& genderOf(const IndexedChart& chart, size_t r, std::string& buffer) const;
  // Keeps the records that pass the look-up rows, one record at a time.
  void keepPassing(std::vector<size_t>& records) const;
  template <class Test>
  auto onIndexedChart(const IndexedChart& entry, size_t r, RecordView record, ChartWork& work,
                      Test test) const;

  const RecordTable& records_;
  const ChartIndex* index_;
  PillarCalculator& calculator_;
  bool yinYangSwap_;
  bool readsEvents_ = false;  // a row of group L is set
  std::unique_ptr<const EventTables> eventTables_;
  std::vector<Group> groups_;
  std::vector<int> numbers_;
  std::unique_ptr<const Decomposed> decomposed_;
  std::unique_ptr<const Indexed> indexed_;  // null: the index does not serve
};

}  // namespace bazi
