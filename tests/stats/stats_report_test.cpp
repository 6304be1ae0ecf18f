// The whole statistics of a query: the baselines joined to the rows, group
// against group, the distributions, and stopping.

#include "stats/stats_report.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/chart_caster.h"
#include "calendar/date_time_text.h"
#include "stats/stats_csv.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

// A record whose chart is cast from its birth, as a charting program saves it.
ChartRecord castRecord(const calendar::CivilDateTime& birth, const std::string& sex,
                       const std::string& job) {
  // The chart field is cast from the same birth that is written as text, so chart and date always
  // agree for the calendar baseline.
  calendar::ChartCaster caster;
  ChartRecord record;
  record[kGenderField] = sex;
  record[kBirthField] = calendar::dateTimeText(birth);
  record[kChartField] = calendar::chartText(caster.cast(birth).pillars);
  record[15] = job;
  return record;
}

// 120 births spread over 1988 to 1991, every third a doctor.
void fillCollection(ChartTable& table) {
  for (int k = 0; k < 120; ++k) {
    // Record k is born in year 1988 + k % 4, so there are 30 births in each year from 1988 to
    // 1991. The day 1 + (k * 7) % 28 never passes 28, so the date is valid in every month. For
    // example, k = 5 gives 1989-06-08 01:05.
    const calendar::CivilDateTime birth{1988 + k % 4, 1 + k % 12,    1 + (k * 7) % 28,
                                        (k * 5) % 24, (k * 13) % 60, 0};
    // Odd k is a man and k % 3 == 0 is a doctor. This gives 40 doctors (k = 0, 3, …, 117), and
    // their parity alternates, so half of them are men.
    table.appendRecord(castRecord(birth, k % 2 ? "男" : "女", k % 3 == 0 ? "医生" : "律师"));
  }
}

// Record numbers are 1-based, so record r was built from k = r - 1. The chosen numbers are handed
// to appendShared in ascending order.
ChartTable recordsNumbered(const ChartTable& from, bool (*keep)(size_t)) {
  std::vector<size_t> numbers;
  for (size_t r = 1; r <= from.recordCount(); ++r) {
    if (keep(r)) numbers.push_back(r);
  }
  ChartTable table;
  table.appendShared(from, numbers);
  return table;
}

// Returns a pointer into report.rows, valid only while the report lives, or nullptr when no row
// has that feature.
const FeatureStat* rowNamed(const StatsReport& report, const std::string& name) {
  for (const FeatureStat& row : report.rows) {
    if (row.feature == name) return &row;
  }
  return nullptr;
}

class Statistics : public ::testing::Test {
 protected:
  Statistics() {
    fillCollection(collection);
    // r % 3 == 1 is k % 3 == 0, the 40 doctors.
    matches = recordsNumbered(collection, [](size_t r) { return r % 3 == 1; });  // the doctors
    settings.counting = {2, 1};
  }
  TarnelCalculator calculator;
  ChartTable collection;
  ChartTable matches;
  StatsSettings settings;
};

TEST_F(Statistics, SetTheChartFeaturesBesideTheCalendar) {
  CalendarCache cache;
  // The births span 1988 to 1991 and no window is set, so the calendar window is taken from the
  // data. The cache should then hold the same expectation under that calendar.
  const auto report = matchStatistics(matches, collection, calculator, false, settings, &cache);
  ASSERT_TRUE(report.has_value());
  ASSERT_TRUE(report->calendar.has_value());
  EXPECT_EQ(report->calendar->window.first.year, 1988);
  EXPECT_EQ(report->calendar->window.last.year, 1991);
  EXPECT_EQ(cache.find(*report->calendar, false), report->expectation);
  EXPECT_DOUBLE_EQ(report->firstMenShare, 0.5);  // doctors: every third, sexes alternate
  const FeatureStat* month = rowNamed(*report, "月令:子");
  ASSERT_NE(month, nullptr);
  ASSERT_TRUE(month->calendar.has_value());
  const double expected = report->expectation->shareOf(
      static_cast<size_t>(chartFeatureId("月令:子")), report->firstMenShare);
  EXPECT_DOUBLE_EQ(month->calendar->share, expected);
  // 40 is the number of matches. The calendar p is a two-sided binomial test of k out of 40
  // against the expected share, and the ratio is the observed share k/40 over that expected share.
  EXPECT_DOUBLE_EQ(month->calendar->p, binomialTwoSided(month->k, 40, expected));
  EXPECT_DOUBLE_EQ(month->calendar->ratio.value, (month->k / 40.0) / expected);
  EXPECT_FALSE(month->controls.has_value());  // not asked for
  const FeatureStat* job = rowNamed(*report, "职业:医生");
  ASSERT_NE(job, nullptr);
  // 职业 is not a chart feature, so it has no calendar baseline. Every one of the 40 doctors has it.
  EXPECT_FALSE(job->calendar.has_value());
  EXPECT_EQ(job->k, 40u);
}

TEST_F(Statistics, CountOnlyTheMatchesWhenTheCollectionsCountsAreKept) {
  const auto first = matchStatistics(matches, collection, calculator, false, settings, nullptr);
  ASSERT_TRUE(first.has_value());
  // The first report's kept collection side stands in for the collection. The rows and the window
  // must come out the same as counting the whole collection again.
  const auto later = matchStatistics(matches, first->second, calculator, false, settings, nullptr);
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(statsCsv(later->rows), statsCsv(first->rows));
  EXPECT_EQ(later->calendar->window.first.year, 1988);
}

TEST_F(Statistics, AddControlGroupsTheSameForASeed) {
  settings.controls = true;
  settings.controlGroups = 30;
  settings.seed = 99;
  const auto one = matchStatistics(matches, collection, calculator, false, settings, nullptr);
  // Same seed and same settings, so the 30 control groups must be drawn alike and the CSV must
  // match exactly.
  const auto two = matchStatistics(matches, collection, calculator, false, settings, nullptr);
  ASSERT_TRUE(one && two);
  ASSERT_TRUE(one->controls.has_value());
  EXPECT_EQ(one->controls->groups, 30u);
  // Every match has a birth date, so all 40 can give a control, and each control group is as large
  // as the match set.
  EXPECT_EQ(one->donors, 40u);
  EXPECT_EQ(one->undated, 0u);
  EXPECT_EQ(one->controlSize, 40u);
  EXPECT_EQ(statsCsv(one->rows), statsCsv(two->rows));
  const FeatureStat* stem = rowNamed(*one, "日主:甲");
  ASSERT_NE(stem, nullptr);
  ASSERT_TRUE(stem->controls.has_value());
  // With 30 control groups the smallest p is 1/(30 + 1).
  EXPECT_GE(stem->controls->p, 1.0 / 31);
  EXPECT_LE(stem->controls->low, stem->controls->mean);
  EXPECT_GE(stem->controls->high, stem->controls->mean);
}

TEST_F(Statistics, SayWhyABaselineIsMissing) {
  ChartTable undated;
  for (size_t r = 1; r <= collection.recordCount(); ++r) {
    ChartRecord record = collection.recordAt(r).toRecord();
    // Every birth is blanked, so there is neither a calendar baseline nor any control donor. All
    // 50 matches count as undated.
    record[kBirthField] = "";
    undated.appendRecord(record);
  }
  const ChartTable some = recordsNumbered(undated, [](size_t r) { return r <= 50; });
  settings.controls = true;
  const auto report = matchStatistics(some, undated, calculator, false, settings, nullptr);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->calendarMissing, Missing::NoBirthDate);
  EXPECT_EQ(report->controlsMissing, Missing::NoDonor);
  EXPECT_EQ(report->undated, 50u);
  EXPECT_FALSE(report->rows.front().calendar.has_value());
  // A window given makes the calendar's expectation all the same.
  settings.window = BirthWindow{{1990, 1, 1}, {1990, 12, 31}};
  const auto windowed = matchStatistics(some, undated, calculator, false, settings, nullptr);
  EXPECT_TRUE(windowed->expectation != nullptr);
}

TEST_F(Statistics, SetOneGroupAgainstAnotherLeavingOutThoseInBoth) {
  // Doctors (r % 3 == 1) against the records of even numbers: a sixth in both.
  const ChartTable even = recordsNumbered(collection, [](size_t r) { return r % 2 == 0; });
  const auto report = groupStatistics(matches, even, calculator, false, settings, nullptr);
  ASSERT_TRUE(report.has_value());
  // Doctors are r % 3 == 1 and the even group is r % 2 == 0, so both hold when r % 6 == 4 (r = 4,
  // 10, …, 118), which is 20 records. That leaves 40 - 20 = 20 in the first group and 60 - 20 = 40
  // in the second.
  EXPECT_EQ(report->inBoth, 20u);
  EXPECT_EQ(report->first.charts, 20u);
  EXPECT_EQ(report->second.charts, 40u);
  const FeatureStat* doctors = rowNamed(*report, "职业:医生");
  ASSERT_NE(doctors, nullptr);
  EXPECT_EQ(doctors->k, 20u);
  EXPECT_EQ(doctors->K, 0u);  // the even doctors are in both
  EXPECT_EQ(doctors->p, fisherTwoSided({20, 20, 20, 60}));
  const FeatureStat* lawyers = rowNamed(*report, "职业:律师");
  ASSERT_NE(lawyers, nullptr);  // no first-group chart has it: still a row
  EXPECT_EQ(lawyers->k, 0u);
  EXPECT_EQ(lawyers->K, 40u);
}

TEST_F(Statistics, GiveTheDistributions) {
  const auto report = matchStatistics(matches, collection, calculator, false, settings, nullptr);
  ASSERT_TRUE(report.has_value());
  // The three distributions are decades, months and hours, in that order.
  ASSERT_EQ(report->distributions.size(), 3u);
  const Distribution& decades = report->distributions[0];
  ASSERT_EQ(decades.bins.size(), 2u);
  EXPECT_EQ(decades.bins[0].label, "1980-1989");
  // Years 1988 and 1989 fall in this decade: 60 of the 120 records, half the collection.
  EXPECT_EQ(decades.bins[0].collection, 60u);
  EXPECT_DOUBLE_EQ(decades.bins[0].collectionShare, 0.5);
  ASSERT_TRUE(decades.bins[1].calendarShare.has_value());
  // The window from 1988 to 1991 is about half in each decade, so the calendar's share of the
  // 1990s bin is near 0.5.
  EXPECT_NEAR(*decades.bins[1].calendarShare, 0.5, 0.01);
  size_t months = 0, hours = 0;
  for (const DistributionBin& bin : report->distributions[1].bins) months += bin.collection;
  for (const DistributionBin& bin : report->distributions[2].bins) hours += bin.collection;
  EXPECT_EQ(months, 120u);
  EXPECT_EQ(hours, 120u);
  EXPECT_EQ(report->distributions[1].bins[0].label, "寅 立春");
  ASSERT_TRUE(report->distributions[2].bins[0].calendarShare.has_value());
  EXPECT_NEAR(*report->distributions[2].bins[0].calendarShare, 1.0 / 12, 1e-9);
  const std::string csv = distributionsCsv(report->distributions);
  // Lines end in CRLF, so the header is everything before the first '\r'.
  EXPECT_EQ(csv.substr(0, csv.find('\r')),
            "distribution,bin,matches,matches_share,collection,collection_share,calendar_share");
}

TEST_F(Statistics, StopWhenAsked) {
  std::stop_source stop;
  // The stop is requested before the call, so the run gives no report at all.
  stop.request_stop();
  EXPECT_FALSE(
      matchStatistics(matches, collection, calculator, false, settings, nullptr, stop.get_token())
          .has_value());
}

TEST_F(Statistics, ReportTheirProgressToTheEnd) {
  settings.controls = true;
  settings.controlGroups = 4;
  size_t last = 0, steps = 0;
  // An empty stop token is passed, then a progress callback. Its done count must never fall, and
  // its last call must have done equal to total.
  matchStatistics(matches, collection, calculator, false, settings, nullptr, {},
                  [&](size_t done, size_t total) {
                    EXPECT_GE(done, last);
                    last = done;
                    steps = total;
                  });
  EXPECT_EQ(last, steps);
}

}  // namespace
}  // namespace bazi
