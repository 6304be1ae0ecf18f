// The statistics split by a field of the record: each stratum compares its
// own matches with its own charts, and a feature's strata pool into the
// Mantel–Haenszel odds ratio of their tables.

#include "stats/strata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "records/collection.h"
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

// 日主:甲 in the tables of the strata below: the first [2, 1; 1, 2], the
// second [1, 1; 1, 2].
void expectDayStemJiaPooled(const StrataReport& report) {
  const std::vector<StratumTable> tables = {{2, 1, 1, 2}, {1, 1, 1, 2}};
  const PooledOdds expected = mantelHaenszel(tables);
  const PooledOdds pooled = report.pooledOf("日主:甲");
  EXPECT_DOUBLE_EQ(pooled.oddsRatio, expected.oddsRatio);
  EXPECT_DOUBLE_EQ(pooled.low, expected.low);
  EXPECT_DOUBLE_EQ(pooled.high, expected.high);
  EXPECT_DOUBLE_EQ(pooled.breslowDayP, expected.breslowDayP);
  EXPECT_EQ(pooled.strata, 2u);
}

// Day stem 甲 (甲子 on the day) or 丙 (丙寅), noted 甲级 or 乙级; the matches
// are the records given with `true`.
struct NotedCharts {
  ChartTable collection;
  ChartTable matches;
  NotedCharts() {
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
    collection.writeTitles();
    std::vector<size_t> matched;
    for (size_t r = 0; r < rows.size(); ++r) {
      collection.appendRecord(noted(rows[r].chart, rows[r].note));
      if (rows[r].match) matched.push_back(r + 1);
    }
    matches.appendShared(collection, matched);
  }
};

TEST(Strata, EachStratumAgainstItsOwnChartsPooledByMantelHaenszel) {
  const NotedCharts charts;
  TarnelCalculator calculator;
  const StrataReport report =
      stratifiedStatistics(charts.matches, charts.collection, kNoteField, calculator, false);
  ASSERT_EQ(report.strata.size(), 2u);
  EXPECT_EQ(report.strata[0].text, "甲级");
  EXPECT_EQ(report.strata[0].matches, 3u);
  EXPECT_EQ(report.strata[0].charts, 6u);
  EXPECT_EQ(report.strata[1].text, "乙级") << "blanks trimmed";
  EXPECT_EQ(report.strata[1].matches, 2u);
  EXPECT_EQ(report.strata[1].charts, 5u);
  expectDayStemJiaPooled(report);
  EXPECT_TRUE(std::isnan(report.pooledOf("日主:癸").oddsRatio)) << "no chart has it";
}

TEST(Strata, TheForcedFeaturesAreSetApartInEachStratumAndPooledStill) {
  // Every chart, so every match, has the month branch 寅.
  const NotedCharts charts;
  TarnelCalculator calculator;
  const StrataReport report = stratifiedStatistics(charts.matches, charts.collection, kNoteField,
                                                   calculator, false, {{"月令:寅"}, {}});
  ASSERT_EQ(report.strata.size(), 2u);
  for (const Stratum& stratum : report.strata) {
    ASSERT_EQ(stratum.forced.size(), 1u) << stratum.text;
    EXPECT_EQ(stratum.forced[0].feature, "月令:寅");
    for (const FeatureStat& row : stratum.rows) EXPECT_NE(row.feature, "月令:寅");
    EXPECT_EQ(stratum.first.charts, stratum.matches);
    EXPECT_EQ(stratum.second.charts, stratum.charts);
  }
  expectDayStemJiaPooled(report);
  EXPECT_TRUE(report.pooled.contains("月令:寅")) << "a forced feature is pooled all the same";
}

TEST(Strata, ByGradeWithTheRecordsOfNoGradeInOneStratum) {
  // The tables of the test above, the 甲级 records graded AA; of the others
  // one has details without a grade, the rest none.
  const char* const jia = "甲子 丙寅 甲子 甲子";
  const char* const bing = "甲子 丙寅 丙寅 甲子";
  struct Row {
    const char* chart;
    const char* grade;  // null: no details
    bool match;
  };
  const std::vector<Row> rows = {
      {jia, "AA", true},     {jia, "AA", true},      {bing, "AA", true},    {jia, "AA", false},
      {bing, "AA", false},   {bing, "AA", false},    {jia, "", true},       {bing, nullptr, true},
      {jia, nullptr, false}, {bing, nullptr, false}, {bing, nullptr, false}};
  ChartTable collection, matches;
  collection.writeTitles();
  Collection files;
  files.addFile({});
  std::vector<size_t> matched;
  for (size_t r = 0; r < rows.size(); ++r) {
    collection.appendRecord(noted(rows[r].chart, ""));
    const RecordOrigin origin{0, static_cast<int64_t>(r + 1)};
    files.append(origin);
    if (rows[r].grade != nullptr) {
      BirthDetails details;
      details[kGradeDetail] = rows[r].grade;
      details[kLongitudeDetail] = "116.4";
      files.setDetails(origin, details);
    }
    if (rows[r].match) matched.push_back(r + 1);
  }
  matches.appendShared(collection, matched);
  TarnelCalculator calculator;
  const RecordDetails details(collection, files);
  const StrataReport report =
      stratifiedByDetail(matches, collection, kGradeDetail, details, calculator, false);
  ASSERT_EQ(report.strata.size(), 2u);
  EXPECT_EQ(report.strata[0].text, "AA");
  EXPECT_EQ(report.strata[0].matches, 3u);
  EXPECT_EQ(report.strata[0].charts, 6u);
  EXPECT_EQ(report.strata[1].text, kUnknownStratum) << "no grade, or no details";
  EXPECT_EQ(report.strata[1].matches, 2u);
  EXPECT_EQ(report.strata[1].charts, 5u);
  expectDayStemJiaPooled(report);
  const StrataReport byPrecision =
      stratifiedByDetail(matches, collection, kPrecisionDetail, details, calculator, false);
  ASSERT_EQ(byPrecision.strata.size(), 1u) << "no record gives its precision";
  EXPECT_EQ(byPrecision.strata[0].text, kUnknownStratum);
  EXPECT_EQ(byPrecision.strata[0].charts, 11u);
}

}  // namespace
}  // namespace bazi
