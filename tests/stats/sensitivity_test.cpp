// The reruns that test a finding: under the other 子时 rule a feature of the
// births just before midnight flips while one of three-pillar charts holds;
// without three-pillar charts it is the other way round; a record feature
// holds throughout; reruns the records cannot feed, or too small, judge nothing.

#include "stats/sensitivity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stop_token>
#include <string>
#include <vector>

#include "calendar/chart_caster.h"
#include "records/record_table.h"
#include "stats/feature_selection.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

constexpr int kEducationField = 7;  // 学历

std::string birthText(int dayOfYear, const char* time) {
  // Days from 1 January 2001 (no leap year before 2004): the day stems run
  // through all ten.
  calendar::CivilDate date{2001, 1, 1};
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int day = dayOfYear;
  while (day >= kMonthDays[date.month - 1]) {
    day -= kMonthDays[date.month - 1];
    if (++date.month > 12) {
      date.month = 1;
      ++date.year;
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %s", date.year, date.month, day + 1, time);
  return text;
}

ChartRecord born(calendar::ChartCaster& caster, const std::string& birth, const char* education) {
  ChartRecord record;
  record[kBirthField] = birth;
  record[kChartField] = caster.cast(calendar::readBirthText(birth))->text();
  record[kEducationField] = education;
  return record;
}

std::string dayStemOf(const std::string& chart) { return chart.substr(10, 2); }

// 80 matches of 本科: 40 born at 23:30 on a day the 23:00 rule makes a 甲
// day, and 40 three-pillar charts of day 丁; 200 others of 大专 born at
// 10:00 day after day, every stem alike.
struct Fixture {
  ChartTable collection, matches;

  explicit Fixture(size_t threePillarMatches = 40, size_t lateMatches = 40) {
    calendar::ChartCaster caster;
    collection.writeTitles();
    std::vector<size_t> matched;
    for (int day = 0; matched.size() < lateMatches; ++day) {
      ChartRecord record = born(caster, birthText(day, "23:30"), "本科");
      if (dayStemOf(record[kChartField]) != "甲") continue;
      collection.appendRecord(record);
      matched.push_back(collection.recordCount());
    }
    for (size_t i = 0; i < threePillarMatches; ++i) {
      ChartRecord record;
      record[kChartField] = "甲子 丙寅 丁卯";
      record[kEducationField] = "本科";
      collection.appendRecord(record);
      matched.push_back(collection.recordCount());
    }
    for (int day = 0; day < 200; ++day) {
      collection.appendRecord(born(caster, birthText(day, "10:00"), "大专"));
    }
    matches.appendShared(collection, matched);
  }
};

// 学历:博士: no chart has it, no finding to hold.
const std::vector<std::string> kNamed = {"日主:甲", "日主:丁", "学历:本科", "学历:博士"};

Sensitivity rerunsOf(const Fixture& fixture, const std::stop_token& stop = {}) {
  TarnelCalculator calculator;
  StatsSettings settings;
  settings.calendar = false;
  const auto report =
      matchStatistics(fixture.matches, fixture.collection, calculator, false, settings, nullptr);
  const std::vector<FeatureStat> rows = namedFeatures(*report, kNamed, false);
  for (const FeatureStat& row : rows) {
    if (row.feature == "学历:博士") continue;
    EXPECT_LT(row.q, 0.05) << row.feature << " is a finding of the run itself";
    EXPECT_GT(row.lift, 1) << row.feature;
  }
  return sensitivityReruns(fixture.matches, fixture.collection, false, rows, kNamed, calculator,
                           false, settings, stop);
}

TEST(Sensitivity, AFeatureFlipsUnderTheRerunThatChangesItsCharts) {
  const Fixture fixture;
  const Sensitivity sensitivity = rerunsOf(fixture);
  struct Case {
    const char* name;
    Rerun rerun;
    const char* feature;
    Robustness expected;
  };
  const Case cases[] = {
      {"midnight moves the late births' day off 甲", Rerun::Midnight, "日主:甲",
       Robustness::Unstable},
      {"midnight leaves three pillars as stored", Rerun::Midnight, "日主:丁", Robustness::Stable},
      {"midnight leaves the record alone", Rerun::Midnight, "学历:本科", Robustness::Stable},
      {"four pillars keep the late births", Rerun::FourPillars, "日主:甲", Robustness::Stable},
      {"four pillars drop every 丁 match", Rerun::FourPillars, "日主:丁", Robustness::Unstable},
      {"four pillars keep the record feature", Rerun::FourPillars, "学历:本科", Robustness::Stable},
      {"no birth within 15 minutes of a turn", Rerun::OffBoundary, "日主:甲", Robustness::Stable},
      {"no finding in the run, none to keep", Rerun::OffBoundary, "学历:博士",
       Robustness::Unstable},
      {"no grade to keep AA and A by", Rerun::GradeA, "日主:甲", Robustness::None},
      {"no longitude for true solar time", Rerun::SolarTime, "日主:甲", Robustness::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sensitivity.verdictOf(c.rerun, c.feature), c.expected) << c.name;
  }
  const RerunOutcome& fourPillars = sensitivity.reruns[static_cast<size_t>(Rerun::FourPillars)];
  EXPECT_EQ(fourPillars.matches, 40u);
  EXPECT_EQ(fourPillars.charts, 240u);
  const RerunOutcome& offBoundary = sensitivity.reruns[static_cast<size_t>(Rerun::OffBoundary)];
  EXPECT_EQ(offBoundary.matches, 80u) << "a chart without a birth stays";
  EXPECT_FALSE(sensitivity.reruns[static_cast<size_t>(Rerun::GradeA)].judged);
  EXPECT_FALSE(sensitivity.reruns[static_cast<size_t>(Rerun::GradeA)].why.empty());
}

TEST(Sensitivity, GroupsThatShareChartsStillShareThemRecast) {
  // The second group: the 200 others and the 40 late births, which the
  // matches have too; those are left out of both groups, recast or not.
  const Fixture fixture;
  ChartTable second;
  std::vector<size_t> numbers;
  for (size_t r = 1; r <= 40; ++r) numbers.push_back(r);
  for (size_t r = 81; r <= fixture.collection.recordCount(); ++r) numbers.push_back(r);
  second.appendShared(fixture.collection, numbers);
  TarnelCalculator calculator;
  StatsSettings settings;
  settings.calendar = false;
  const auto report =
      groupStatistics(fixture.matches, second, calculator, false, settings, nullptr);
  ASSERT_EQ(report->inBoth, 40u);
  const std::vector<FeatureStat> rows = namedFeatures(*report, kNamed, true);
  const Sensitivity sensitivity =
      sensitivityReruns(fixture.matches, second, true, rows, kNamed, calculator, false, settings);
  const RerunOutcome& midnight = sensitivity.reruns[static_cast<size_t>(Rerun::Midnight)];
  EXPECT_TRUE(midnight.judged) << midnight.why;
  EXPECT_EQ(midnight.matches, 40u);
  EXPECT_EQ(midnight.charts, 200u);
  EXPECT_EQ(sensitivity.verdictOf(Rerun::Midnight, "日主:丁"), Robustness::Stable);
}

TEST(Sensitivity, ARerunOfTooFewMatchesJudgesNothing) {
  // Without three-pillar charts 29 matches are left: one short.
  const Fixture fixture(40, kFewestRerunMatches - 1);
  const Sensitivity sensitivity = rerunsOf(fixture);
  const RerunOutcome& fourPillars = sensitivity.reruns[static_cast<size_t>(Rerun::FourPillars)];
  EXPECT_FALSE(fourPillars.judged);
  EXPECT_EQ(fourPillars.matches, kFewestRerunMatches - 1);
  EXPECT_EQ(sensitivity.verdictOf(Rerun::FourPillars, "日主:甲"), Robustness::None);
  EXPECT_NE(sensitivity.verdictOf(Rerun::Midnight, "日主:甲"), Robustness::None);
}

// A window's rerun stops when the user cancels: no rerun is judged after it.
TEST(Sensitivity, AStopEndsTheRerunsEarly) {
  std::stop_source stop;
  stop.request_stop();
  const Sensitivity sensitivity = rerunsOf(Fixture(), stop.get_token());
  for (const RerunOutcome& rerun : sensitivity.reruns) EXPECT_FALSE(rerun.judged);
}

}  // namespace
}  // namespace bazi
