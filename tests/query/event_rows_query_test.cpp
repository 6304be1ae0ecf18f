// Rows of group L through the chart index and its timing facts against the
// same rows decomposing every chart and working the facts out again, over
// sample records with dated events, among them births that do not cast their
// chart, dates without a time, no sex and charts that are not four pillars;
// and the timing facts following the records through edits.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "query/query_run.h"
#include "query_sides.h"
#include "sample_people.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

using testing::randomCount;
using testing::Side;

std::vector<ChartRecord> sampleRecordsWithOddOnes(size_t count = 400) {
  std::vector<ChartRecord> records = samples::makeSampleCharts(20261213, count);
  for (size_t n = 0; n < records.size(); ++n) {
    ChartRecord& record = records[n];
    switch (n % 8) {
      case 1:
        record[kBirthField] = "1900-01-01 12:00";  // casts another chart
        break;
      case 2:
        record[kBirthField] = record[kBirthField].substr(0, 10);  // a date alone
        break;
      case 3:
        record[kGenderField] = "";
        break;
      case 4:
        record[kChartField] = record[kChartField].substr(0, 14);  // three pillars and a stem
        break;
      case 5:
        record[kFirstEventField] = "一九九九年升职，2001年出国";
        break;
      default:
        break;
    }
  }
  return records;
}

TEST(EventRowsQuery, ThroughTheIndexAsByDecomposing) {
  TarnelCalculator library;
  std::mt19937 random(23);
  const std::vector<ChartRecord> records = sampleRecordsWithOddOnes();
  Side literal(records), indexed(records);
  const char* keywords[] = {"-", "升职", "出国", ""};
  size_t matched = 0;
  for (int item = 0; item < TimingItemList.size(); ++item) {
    const ChoiceList& subjects = timingSubjectsOf(item);
    for (int subject = 1; subject < subjects.size(); ++subject) {
      ConditionPanel panel;
      panel.yinYangSwap = (item + subject) % 2 == 0;
      ConditionRow& row = panel.row(Group::Timing, 1 + subject % 6);
      row.item = item;
      row.subject = subject;
      row.count = randomCount(CountList6, random);
      row.event = keywords[random() % std::size(keywords)];
      literal.run(panel, library, {1, 4096, false});
      indexed.run(panel, library, {2, 64, true});
      SCOPED_TRACE("item " + std::to_string(item) + " subject " + std::to_string(subject));
      ASSERT_EQ(indexed.workspace.results.recordCount(), literal.workspace.results.recordCount());
      for (size_t r = 1; r <= literal.workspace.results.recordCount(); ++r) {
        ASSERT_EQ(indexed.workspace.results.recordAt(r).field(0),
                  literal.workspace.results.recordAt(r).field(0));
      }
      matched += literal.workspace.results.recordCount();
    }
  }
  EXPECT_GT(matched, 0u);
}

std::array<std::string_view, kFieldCount> fieldsOf(const ChartRecord& record) {
  std::array<std::string_view, kFieldCount> fields;
  for (int k = 0; k < kFieldCount; ++k)
    fields[static_cast<size_t>(k)] = record[static_cast<size_t>(k)];
  return fields;
}

// The facts follow an edit of one record without the whole index being built again.
TEST(EventRowsQuery, TheTimingFactsFollowEdits) {
  std::vector<ChartRecord> records = samples::makeSampleCharts(5, 3);
  RecordTable table;
  for (const ChartRecord& record : records) table.appendRecord(record);
  ChartIndex index;
  index.build(table);
  const auto facts = [](const ChartRecord& record) {
    RecordTable one;
    one.appendRecord(record);
    timing::TimingReader reader;
    return reader.read(ChartIndex::timingInputOf(one.recordAt(1)));
  };
  const auto expectFactsOf = [&](size_t i, const ChartRecord& record) {
    const timing::RecordTiming expected = facts(record);
    EXPECT_EQ(index.timingAt(i).state(), expected.state());
    EXPECT_EQ(index.timingAt(i).firstStartYear(), expected.firstStartYear());
    for (int k = 1; k <= timing::kEventFields; ++k) {
      EXPECT_EQ(index.timingAt(i).eventYear(k), expected.eventYear(k));
    }
  };
  ChartRecord edited = records[1];
  edited[kFirstEventField] = "1988年出国";
  edited[kBirthField] = "1900-01-01 12:00";
  table.replaceRecord(2, fieldsOf(edited));
  index.recordReplaced(table, 2);
  expectFactsOf(2, edited);
  table.insertRecord(1, fieldsOf(records[2]));
  index.recordInserted(table, 1);
  expectFactsOf(1, records[2]);
  expectFactsOf(3, edited);
  table.removeRecord(1);
  index.recordRemoved(table, 1);
  expectFactsOf(1, records[0]);
  expectFactsOf(2, edited);
  EXPECT_EQ(index.timingAt(2).eventYear(1), 1988);
}

// A load's many records are worked out on two threads; each record keeps the
// facts one reader gives it, in record order.
TEST(EventRowsQuery, ALargeBatchKeepsEachRecordsFacts) {
  const std::vector<ChartRecord> records = sampleRecordsWithOddOnes(40000);
  RecordTable table;
  for (const ChartRecord& record : records) table.appendRecord(record);
  ChartIndex index;
  index.build(table);
  ASSERT_EQ(index.chartCount(), records.size());
  timing::TimingReader reader;
  size_t differing = 0;
  for (size_t i = 1; i <= table.recordCount(); ++i) {
    const timing::RecordTiming expected = reader.read(ChartIndex::timingInputOf(table.recordAt(i)));
    static_assert(std::is_trivially_copyable_v<timing::RecordTiming>);
    if (std::memcmp(&index.timingAt(i), &expected, sizeof expected) != 0) ++differing;
  }
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace bazi
