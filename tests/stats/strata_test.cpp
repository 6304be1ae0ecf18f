// The statistics split by a field of the record: each stratum compares its
// own matches with its own charts, and a feature's strata pool into the
// Mantel–Haenszel odds ratio of their tables.

#include "stats/strata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "records/record_table.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

constexpr int kNoteField = 25;  // 备注

ChartRecord noted(const char* chart, const char* note) {
  ChartRecord record;
  record[kChartField] = chart;
  record[kNoteField] = note;
  return record;
}

TEST(Strata, EachStratumAgainstItsOwnChartsPooledByMantelHaenszel) {
  // Day stem 甲 (甲子 on the day) or 丙 (丙寅); the matches are the records
  // given with `true`.
  struct Row {
    const char* chart;
    const char* note;
    bool match;
  };
  const char* const jia = "甲子 丙寅 甲子 甲子";
  const char* const bing = "甲子 丙寅 丙寅 甲子";
  const std::vector<Row> rows = {
      {jia, "甲级", true},   {jia, "甲级", true},   {bing, "甲级", true}, {jia, "甲级", false},
      {bing, "甲级", false}, {bing, "甲级", false}, {jia, " 乙级", true}, {bing, "乙级", true},
      {jia, "乙级", false},  {bing, "乙级", false}, {bing, "乙级", false}};
  ChartTable collection, matches;
  collection.writeTitles();
  std::vector<size_t> matched;
  for (size_t r = 0; r < rows.size(); ++r) {
    collection.appendRecord(noted(rows[r].chart, rows[r].note));
    if (rows[r].match) matched.push_back(r + 1);
  }
  matches.appendShared(collection, matched);
  TarnelCalculator calculator;
  const StrataReport report =
      stratifiedStatistics(matches, collection, kNoteField, calculator, false);
  ASSERT_EQ(report.strata.size(), 2u);
  EXPECT_EQ(report.strata[0].text, "甲级");
  EXPECT_EQ(report.strata[0].matches, 3u);
  EXPECT_EQ(report.strata[0].charts, 6u);
  EXPECT_EQ(report.strata[1].text, "乙级") << "blanks trimmed";
  EXPECT_EQ(report.strata[1].matches, 2u);
  EXPECT_EQ(report.strata[1].charts, 5u);
  // 日主:甲: 甲级 [2, 1; 1, 2], 乙级 [1, 1; 1, 2].
  const std::vector<StratumTable> tables = {{2, 1, 1, 2}, {1, 1, 1, 2}};
  const PooledOdds expected = mantelHaenszel(tables);
  const PooledOdds pooled = report.pooledOf("日主:甲");
  EXPECT_DOUBLE_EQ(pooled.oddsRatio, expected.oddsRatio);
  EXPECT_DOUBLE_EQ(pooled.low, expected.low);
  EXPECT_DOUBLE_EQ(pooled.breslowDayP, expected.breslowDayP);
  EXPECT_EQ(pooled.strata, 2u);
  EXPECT_TRUE(std::isnan(report.pooledOf("日主:癸").oddsRatio)) << "no chart has it";
}

}  // namespace
}  // namespace bazi
