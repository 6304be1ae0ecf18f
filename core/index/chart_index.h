#pragma once
// The chart index: for every record its chart as read
// (analysis/chart_text.h: four pillar shapes, three with the hour unknown,
// or none) as small numbers, the record's 性别 as an entry of a short table,
// and its timing facts (the luck its 八字 and birth give, the years of its
// events). Built once per load and kept in step with the window's edits. A
// query reads these instead of decomposing the chart or reading the birth
// again.
//
// An index requires external synchronization while it is built or updated; an index no one changes
// is safe for concurrent access.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/chart_text.h"
#include "records/record_table.h"
#include "timing/record_timing.h"

namespace bazi {

inline constexpr int kIndexStems = kChartStems;
inline constexpr int kIndexBranches = kChartBranches;

struct IndexedChart {
  // Year, month, day, hour: pillar shapes, kUnknownPillar where the chart
  // gives none (the hour of three pillars; all four of no chart).
  std::array<uint8_t, 4> pillars;
  uint8_t gender;   // into ChartIndex::genders; kGenderUnindexed: read the record
  uint8_t indexed;  // 0: the chart is read by decomposition
};
inline constexpr uint8_t kGenderUnindexed = 0xFF;

class ChartIndex {
 public:
  // Indexes every record of `records` (again, if it was built before).
  void build(const RecordTable& records);
  // Indexes the records appended since the last build; a table emptied or
  // edited since, other than as the three calls below were told, is indexed anew.
  void update(const RecordTable& records);
  // Follow one edit of a single record of the table (ChartTable's
  // replaceRecord, insertRecord, removeRecord), made just before, so that the
  // window need not index a million charts again for it.
  void recordReplaced(const RecordTable& records, size_t i);
  void recordInserted(const RecordTable& records, size_t i);
  void recordRemoved(const RecordTable& records, size_t i);

  size_t chartCount() const { return charts_.size(); }
  // How many charts the index reads.
  size_t indexedCount() const { return indexedCount_; }
  // Record i, 1-based as in the table.
  const IndexedChart& chartAt(size_t i) const { return charts_[i - 1]; }
  // The timing facts of record i, 1-based; held for every record the index
  // holds (entryOf not null).
  const timing::RecordTiming& timingAt(size_t i) const { return timing_.at(i); }
  size_t timingBytes() const { return timing_.storedBytes(); }
  // The entry of record i of `records`, or nullptr when the index does not
  // hold it as the table is now (appended since, or the table emptied).
  const IndexedChart* entryOf(const RecordTable& records, size_t i) const;
  const std::string& genderText(uint8_t gender) const { return genders_[gender]; }
  // How many 性别 texts the index keeps: every entry's gender is below it or
  // kGenderUnindexed.
  size_t genderCount() const { return genders_.size(); }
  // The 性别 of the chart's record: from the table, or else copied from the
  // record into `buffer`.
  const std::string& genderOf(const IndexedChart& chart, RecordView record,
                              std::string& buffer) const {
    if (chart.gender != kGenderUnindexed) return genders_[chart.gender];
    buffer.assign(record.field(kGenderField));
    return buffer;
  }

  // The stem and branch texts of a pillar shape, as the chart holds them;
  // empty for kUnknownPillar.
  static const std::string& stemOf(int shape) { return stemTextOf(shape); }
  static const std::string& branchOf(int shape) { return branchTextOf(shape); }
  // What the timing facts of `record` are worked out from: its chart as
  // read, its 阳历生日, 性别 and events. Views the record.
  static timing::TimingInput timingInputOf(RecordView record);

 private:
  // The timing facts of records first..last of `records`.
  static std::vector<timing::RecordTiming> timingOf(const RecordTable& records, size_t first,
                                                    size_t last);
  IndexedChart entryFor(RecordView record);
  // True when the index held the table as it was before its latest edit.
  bool followsOneEdit(const RecordTable& records) const;

  std::vector<IndexedChart> charts_;
  timing::TimingTable timing_;  // record for record beside charts_
  std::vector<std::string> genders_;
  size_t indexedCount_ = 0;
  size_t tableResets_ = 0;  // the table's resetCount when it was indexed
  size_t tableEdits_ = 0;   // and its editCount
};

}  // namespace bazi
