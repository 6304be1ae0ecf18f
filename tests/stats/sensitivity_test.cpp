// The reruns that test a finding: under the other 子时 rule a feature of the
// births just before midnight flips while one of three-pillar charts holds;
// without three-pillar charts it is the other way round; a record feature
// holds throughout; reruns the records cannot feed, or too small, judge nothing.

#include "stats/sensitivity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calendar/chart_caster.h"
#include "records/collection.h"
#include "records/record_table.h"
#include "stats/feature_selection.h"
#include "stats/record_details.h"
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

// `files`: the records' birth details, none without.
Sensitivity rerunsOf(const Fixture& fixture, const Collection* files = nullptr) {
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
  const RecordDetails details =
      files == nullptr ? RecordDetails() : RecordDetails(fixture.collection, *files);
  return sensitivityReruns(fixture.matches, fixture.collection, false, rows, kNamed, calculator,
                           false, settings, 0.05, &details);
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

// The fixture's records with birth details: `detailsOf(r)` gives record r's,
// an array of empty texts for none.
template <typename DetailsOf>
Collection collectionWithDetails(const ChartTable& records, DetailsOf&& detailsOf) {
  Collection collection;
  collection.addFile({});
  for (size_t r = 1; r <= records.recordCount(); ++r) {
    const RecordOrigin origin{0, static_cast<int64_t>(r)};
    collection.append(origin);
    collection.setDetails(origin, detailsOf(r));
  }
  return collection;
}

BirthDetails detailsWith(int detail, const char* text) {
  BirthDetails details;
  details[detail] = text;
  return details;
}

// Records 1–40 are the late births, 41–80 the three-pillar matches, the
// rest the 200 others.
TEST(Sensitivity, TheDetailsFeedTheGradeAndSolarTimeReruns) {
  const Fixture fixture;
  // The late births are AA, the three-pillar matches C, the others A and B
  // by turns: the 丁 finding rests on the unsure births alone.
  const Collection graded = collectionWithDetails(fixture.collection, [](size_t r) {
    if (r <= 40) return detailsWith(kGradeDetail, "AA");
    if (r <= 80) return detailsWith(kGradeDetail, "C");
    return detailsWith(kGradeDetail, r % 2 == 0 ? "A" : "B");
  });
  // Born at 100°E, the late births come before 23:00 in true solar time and
  // leave 甲 for the day before; the others at 120°E stay in their 时辰.
  const Collection placed = collectionWithDetails(fixture.collection, [](size_t r) {
    if (r <= 40) return detailsWith(kLongitudeDetail, "100");
    if (r <= 80) return BirthDetails{};
    return detailsWith(kLongitudeDetail, "120");
  });
  const Sensitivity byGrade = rerunsOf(fixture, &graded);
  const Sensitivity bySolarTime = rerunsOf(fixture, &placed);
  struct Case {
    const char* name;
    const Sensitivity& sensitivity;
    Rerun rerun;
    const char* feature;
    Robustness expected;
  };
  const Case cases[] = {
      {"the AA births keep 甲", byGrade, Rerun::GradeA, "日主:甲", Robustness::Stable},
      {"no AA or A birth of 丁", byGrade, Rerun::GradeA, "日主:丁", Robustness::Unstable},
      {"the record feature holds by grade", byGrade, Rerun::GradeA, "学历:本科",
       Robustness::Stable},
      {"no longitude among the graded", byGrade, Rerun::SolarTime, "日主:甲", Robustness::None},
      {"solar time moves the late births off 甲", bySolarTime, Rerun::SolarTime, "日主:甲",
       Robustness::Unstable},
      {"three pillars keep their charts", bySolarTime, Rerun::SolarTime, "日主:丁",
       Robustness::Stable},
      {"no grade among the placed", bySolarTime, Rerun::GradeA, "日主:甲", Robustness::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.sensitivity.verdictOf(c.rerun, c.feature), c.expected) << c.name;
  }
  const RerunOutcome& gradeA = byGrade.reruns[static_cast<size_t>(Rerun::GradeA)];
  EXPECT_EQ(gradeA.matches, 40u);
  EXPECT_EQ(gradeA.charts, 140u);
  const RerunOutcome& solarTime = bySolarTime.reruns[static_cast<size_t>(Rerun::SolarTime)];
  EXPECT_EQ(solarTime.matches, 80u);
  EXPECT_EQ(solarTime.charts, 280u);
}

TEST(Sensitivity, TooFewGradedBirthsJudgeNothingAndSayWhy) {
  const Fixture fixture;
  const Collection graded = collectionWithDetails(fixture.collection, [](size_t r) {
    return r < kFewestRerunMatches ? detailsWith(kGradeDetail, "A") : BirthDetails{};
  });
  const RerunOutcome gradeA = rerunsOf(fixture, &graded).reruns[static_cast<size_t>(Rerun::GradeA)];
  EXPECT_FALSE(gradeA.judged);
  EXPECT_EQ(gradeA.matches, kFewestRerunMatches - 1);
  EXPECT_EQ(gradeA.why, "29 matches, fewer than 30");
}

}  // namespace
}  // namespace bazi
