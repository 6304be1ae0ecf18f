// Counting features over a table and comparing the matches with the
// collection.

#include "stats/feature_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/stats_csv.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

ChartRecord chart(const std::string& pillars, const std::string& sex, const std::string& job = {}) {
  ChartRecord record;
  record[1] = sex;
  record[kChartField] = pillars;
  record[15] = job;
  return record;
}

// A collection of 24 charts: 12 with day stem 甲, 12 with day stem 庚; sex and
// occupation set on some; one chart cannot be read.
void fillCollection(ChartTable& table) {
  for (int i = 0; i < 12; ++i) table.appendRecord(chart("甲子乙丑甲寅丁卯", i < 6 ? "男" : "女"));
  for (int i = 0; i < 11; ++i)
    table.appendRecord(chart("庚申辛酉庚辰己卯", "男", i == 0 ? "医生" : ""));
  table.appendRecord(chart("不是八字", "女"));
}

FeatureCounts counted(const ChartTable& table, unsigned threads = 1) {
  TarnelCalculator calculator;
  ChartFeatures source(calculator, false, ChartFeatures::Reading::DecomposeEveryChart);
  return *countFeatures(table, source, {threads, 1});
}

const FeatureStat* rowNamed(const std::vector<FeatureStat>& rows, const std::string& name) {
  for (const FeatureStat& row : rows) {
    if (row.feature == name) return &row;
  }
  return nullptr;
}

TEST(FeatureCounts, CountChartAndRecordFeatures) {
  ChartTable table;
  fillCollection(table);
  const FeatureCounts counts = counted(table);
  EXPECT_EQ(counts.charts, 24u);
  EXPECT_EQ(counts.chart[chartFeatureId("日主:甲")], 12u);
  EXPECT_EQ(counts.chart[chartFeatureId("日主:庚")], 11u);  // the unreadable chart has none
  EXPECT_EQ(counts.chart[chartFeatureId("日主:乙")], 0u);
  // Features past the sixty-fourth: 魁罡 of the 庚辰 days, 禄神 of both day stems
  // (甲's 寅 on the 甲寅 day, 庚's 申 on the 庚申 year).
  EXPECT_GE(chartFeatureId("神煞:魁罡"), 64);
  EXPECT_EQ(counts.chart[chartFeatureId("神煞:魁罡")], 11u);
  EXPECT_EQ(counts.chart[chartFeatureId("神煞:禄神")], 23u);
  EXPECT_EQ(counts.chart[chartFeatureId("神煞:天赦")], 0u);
  EXPECT_EQ(counts.record[kSexFamily].at("男"), 17u);
  EXPECT_EQ(counts.record[kSexFamily].at("女"), 7u);  // the unreadable chart's sex counts
  EXPECT_EQ(counts.record[kOccupationFamily].at("医生"), 1u);
}

// A chart of three pillars counts for what does not read the hour; the rows
// of what does leave it out, on both sides.
TEST(FeatureCounts, LeaveChartsWithoutAnHourOutOfTheFeaturesThatReadIt) {
  ChartTable table;
  fillCollection(table);
  table.appendRecord(chart("甲子乙丑甲寅", "男"));
  const FeatureCounts counts = counted(table);
  EXPECT_EQ(counts.charts, 25u);
  EXPECT_EQ(counts.readable, 24u);
  EXPECT_EQ(counts.withoutHour, 1u);
  EXPECT_EQ(counts.chart[chartFeatureId("日主:甲")], 13u);
  EXPECT_EQ(counts.chart[chartFeatureId("时支:卯")], 23u);
  const auto day = static_cast<size_t>(chartFeatureId("日主:甲"));
  const auto hour = static_cast<size_t>(chartFeatureId("时支:卯"));
  EXPECT_EQ(chartsFor(counts, day), 25u);
  EXPECT_EQ(chartsFor(counts, hour), 24u);
  EXPECT_EQ(readableFor(counts, hour), 23u);
  const std::vector<FeatureStat> rows = compareFeatures(counts, counts);
  const FeatureStat* row = rowNamed(rows, "时支:卯");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->n, 24u);
  EXPECT_EQ(row->N, 24u);
}

TEST(FeatureCounts, DoNotDependOnTheThreads) {
  ChartTable table;
  for (int i = 0; i < 300; ++i) fillCollection(table);
  const FeatureCounts one = counted(table, 1);
  const FeatureCounts three = counted(table, 3);
  EXPECT_EQ(one.charts, three.charts);
  EXPECT_EQ(one.chart, three.chart);
  EXPECT_EQ(one.record, three.record);
}

// A collection edited one chart at a time keeps the counts of counting it again.
TEST(FeatureCounts, FollowChartsAddedAndRemoved) {
  ChartTable table;
  fillCollection(table);
  FeatureCounts kept = counted(table);
  ChartTable removed;
  removed.appendRecord(table.recordAt(13).toRecord());  // the only 医生
  ChartTable added;
  added.appendRecord(chart("甲子乙丑丙寅丁卯", "女", "教师"));
  subtractCounts(kept, counted(removed));
  addCounts(kept, counted(added));

  ChartTable edited;
  for (size_t i = 1; i <= table.recordCount(); ++i) {
    if (i != 13) edited.appendRecord(table.recordAt(i).toRecord());
  }
  edited.appendRecord(added.recordAt(1).toRecord());
  const FeatureCounts fresh = counted(edited);
  EXPECT_EQ(kept.charts, fresh.charts);
  EXPECT_EQ(kept.chart, fresh.chart);
  EXPECT_EQ(kept.record, fresh.record);
  EXPECT_EQ(kept.record[kOccupationFamily].count("医生"), 0u) << "a feature no chart has is gone";
}

TEST(FeatureCounts, AStopRequestedGivesNoCounts) {
  ChartTable table;
  fillCollection(table);
  TarnelCalculator calculator;
  ChartFeatures source(calculator, false, ChartFeatures::Reading::DecomposeEveryChart);
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(countFeatures(table, source, {}, stop.get_token()).has_value());
}

void expectSameCounts(const FeatureCounts& a, const FeatureCounts& b) {
  EXPECT_EQ(a.charts, b.charts);
  EXPECT_EQ(a.chart, b.chart);
  EXPECT_EQ(a.record, b.record);
}

TEST(MatchCounts, OneWalkCountsAsTwoSeparateCounts) {
  ChartTable collection, inOrder, outOfOrder;
  for (int i = 0; i < 100; ++i) fillCollection(collection);
  for (size_t r = 1; r <= collection.recordCount(); r += 3)
    inOrder.appendRecord(collection.recordAt(r));
  // Not the collection's order: counted apart, to the same counts.
  for (size_t r = collection.recordCount(); r > 3; r -= 3)
    outOfOrder.appendRecord(collection.recordAt(r));
  TarnelCalculator calculator;
  ChartFeatures source(calculator, false, ChartFeatures::Reading::DecomposeEveryChart);
  for (const ChartTable* matches : {&inOrder, &outOfOrder}) {
    const auto both = countMatchesAndCollection(*matches, collection, source, {2, 1});
    ASSERT_TRUE(both.has_value());
    expectSameCounts(both->matches, counted(*matches));
    expectSameCounts(both->collection, counted(collection));
  }
}

class Comparison : public ::testing::Test {
 protected:
  Comparison() {
    fillCollection(collection);
    // The matches: one chart of day stem 甲, nine of 庚 (one of them the doctor).
    matches.appendRecord(collection.recordAt(1));
    for (size_t r = 13; r <= 21; ++r) matches.appendRecord(collection.recordAt(r));
    rows = compareFeatures(counted(matches), counted(collection));
  }
  ChartTable collection, matches;
  std::vector<FeatureStat> rows;
};

TEST_F(Comparison, ReportsTheTableOfEachFeature) {
  const FeatureStat* jia = rowNamed(rows, "日主:甲");
  ASSERT_NE(jia, nullptr);
  EXPECT_EQ(jia->n, 10u);
  EXPECT_EQ(jia->k, 1u);
  EXPECT_EQ(jia->N, 24u);
  EXPECT_EQ(jia->K, 12u);
  EXPECT_DOUBLE_EQ(jia->share, 0.1);
  EXPECT_DOUBLE_EQ(jia->baseShare, 0.5);
  EXPECT_DOUBLE_EQ(jia->lift, 0.2);
  EXPECT_NEAR(jia->p, 0.0027594561852200836, 1e-12);  // [1,9;11,3]
}

TEST_F(Comparison, LeavesOutWhatNoChartHasAndKeepsWhatNoMatchHas) {
  EXPECT_EQ(rowNamed(rows, "日主:乙"), nullptr);
  const FeatureStat* women = rowNamed(rows, "性别:女");  // every match is a man
  ASSERT_NE(women, nullptr);
  EXPECT_EQ(women->k, 0u);
  EXPECT_EQ(women->K, 7u);
  EXPECT_EQ(women->share, 0.0);
  EXPECT_EQ(women->lift, 0.0);
}

TEST(ComparisonEdges, AFeatureOfEveryChartHasLiftOneAndPOne) {
  FeatureCounts collection, matches;
  collection.charts = 50;
  collection.chart[3] = 50;
  matches.charts = 20;
  matches.chart[3] = 20;
  const std::vector<FeatureStat> rows = compareFeatures(matches, collection);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].feature, chartFeatureName(3));
  EXPECT_DOUBLE_EQ(rows[0].lift, 1.0);
  EXPECT_EQ(rows[0].p, 1.0);
}

TEST_F(Comparison, SortedByQThenLift) {
  ASSERT_FALSE(rows.empty());
  for (size_t i = 1; i < rows.size(); ++i) {
    const bool ordered = rows[i - 1].q < rows[i].q ||
                         (rows[i - 1].q == rows[i].q && rows[i - 1].lift >= rows[i].lift);
    EXPECT_TRUE(ordered) << i;
  }
}

TEST(ComparisonEdges, NoMatchesGiveNoRowsAndMoreMatchesThanChartsAreRefused) {
  FeatureCounts collection, matches;
  collection.charts = 10;
  collection.chart[0] = 5;
  EXPECT_TRUE(compareFeatures(matches, collection).empty());
  matches.charts = 11;
  EXPECT_THROW(compareFeatures(matches, collection), std::invalid_argument);
  matches.charts = 3;
  matches.chart[0] = 6;  // more matches with it than charts
  EXPECT_THROW(compareFeatures(matches, collection), std::invalid_argument);
}

TEST(ComparisonEdges, EveryChartAMatch) {
  FeatureCounts all;
  all.charts = 50;
  all.chart[0] = 20;
  all.chart[1] = 50;
  const std::vector<FeatureStat> rows = compareFeatures(all, all);
  ASSERT_EQ(rows.size(), 2u);
  for (const FeatureStat& row : rows) {
    EXPECT_EQ(row.p, 1.0);
    EXPECT_EQ(row.q, 1.0);
    EXPECT_DOUBLE_EQ(row.lift, 1.0);
  }
}

TEST(StatsCsv, WritesPlainDecimalsAndSixSignificantDigits) {
  FeatureStat stat = featureStatOf("日主:甲", 1, 10, 12, 24);  // [1,9;11,3]
  stat.q = 0.0137972809;
  const std::vector<FeatureStat> rows = {stat};
  EXPECT_EQ(statsCsv(rows),
            "feature,n,k,share,N,K,base_share,lift,p,q,calendar_share,calendar_p,control_mean,"
            "control_low,control_high,control_p,odds_ratio,or_low,or_high,lift_low,lift_high,"
            "calendar_ratio,calendar_ratio_low,calendar_ratio_high,base_calendar_share,"
            "base_calendar_p,caution,forced\r\n"
            "\xE6\x97\xA5\xE4\xB8\xBB:\xE7\x94\xB2,10,1,0.100000,24,12,0.500000,0.200000,"
            "2.75946e-03,1.37973e-02,,,,,,,0.0372091,0.000636003,0.425866,0.0328563,0.89569,"
            ",,,,,n<30,\r\n");
}

TEST(StatsCsv, WritesTheBaselinesAndLeavesOutWhatDoesNotExist) {
  FeatureStat stat = featureStatOf("缺:金", 0, 40, 10, 200);  // [0,40;10,150]: scipy's or_high
  stat.calendar = CalendarColumns{0.125, 0.0123456, {0, 0, 0.7}, 0.1, 0.5};
  stat.controls = ControlColumns{0.05, 0.01, 0.1, 0.00497512};
  const std::vector<std::string> cells = statsCells(stat);
  ASSERT_EQ(cells.size(), kStatsColumnTitles.size());
  const std::vector<std::string> baselines(cells.begin() + 10, cells.end());
  EXPECT_EQ(baselines,
            (std::vector<std::string>{"0.125000", "1.23456e-02", "0.050000", "0.010000", "0.100000",
                                      "4.97512e-03", "0", "0", "1.75984", "0", "", "0", "0", "0.7",
                                      "0.100000", "5.00000e-01", "expected<5", ""}));
}

}  // namespace
}  // namespace bazi
