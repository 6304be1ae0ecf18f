#pragma once
// The walk of a query over the records: every chart decomposed and its set
// rows tested, in table order, and the matches listed in the results, which
// share the records' storage rather than copy it.
//
// With more than one thread the records are cut into chunks of consecutive
// charts that the threads take in turn, each thread on an analysis of its own.
// The caller's thread lists the matches of finished chunks in table order
// between chunks of its own, and takes the last chunk on the caller's analysis,
// which then holds (or is given again) the last chart decomposed; the scratch
// fields that chunk did not write are set as the latest chunk before it that
// wrote them left them. The outcome is that of one thread walking every chart
// on the caller's analysis.
//
// With a chart index, the charts it holds are tested by the prepared rows and
// never decomposed: they write no scratch field. The caller's analysis still
// ends holding the last chart that reached the rows, decomposed; the scratch
// fields are then those the decomposed charts left.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "analysis/chart_analysis.h"
#include "conditions/condition_panel.h"
#include "conditions/info_fields.h"
#include "conditions/scratch_fields.h"
#include "index/chart_index.h"
#include "index/indexed_rows.h"
#include "query/query_ports.h"
#include "records/record_table.h"

namespace bazi {

struct SetRow {
  Group group;
  int number;  // the row's number within its group, 1-based
  const ConditionRow* row;
  ScratchFields countWrites;  // what the row's count test writes when called
};

struct ChartScan {
  const RecordTable& records;
  ResultTable& results;          // the matches are appended here, shared
  std::span<const SetRow> rows;  // in evaluation order
  int conditionCount;            // a chart matches when this many rows hold
  bool yinYangSwap;
  PillarCalculator& calculator;
  QueryProgress* progress;  // may be null
  // The set information fields, tested before the rows; may be null.
  const InfoFilter* info = nullptr;
  // The index of `records` and the rows prepared for it; both or neither.
  const ChartIndex* index = nullptr;
  const IndexedRows* indexed = nullptr;
};

// The rows a run evaluates, in evaluation order. Rows whose subject is "-"
// are skipped by every chart, so they are dropped once here.
std::vector<SetRow> setRowsInOrder(const ConditionPanel& panel);

// Decomposes the record's chart into `analysis` and tests every row on it:
// bit i tells whether rows[i] holds. `gender` is set to the record's 性别;
// `written` gains the scratch fields the rows' count tests wrote.
uint64_t decomposedRowsHolding(std::span<const SetRow> rows, RecordView record, bool yinYangSwap,
                               ChartAnalysis& analysis, PillarCalculator& calculator,
                               std::string& gender, ScratchFields& written);

// `threads` counts the caller's; 1 walks every chart on the caller's thread.
void collectMatches(const ChartScan& scan, ChartAnalysis& analysis, unsigned threads);

}  // namespace bazi
