// Shuffled control groups: what the recombination keeps, that a seed gives
// the same groups whatever the threads, and the columns made from them.

#include "stats/shuffled_controls.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "tarnel_calculator.h"

namespace bazi {
namespace {

using calendar::CivilDateTime;

// Six members: years 1970 (once), 1980 (twice), 1990 (three times); each with
// a month-day and a time of its own.
std::vector<Donor> sixMembers() {
  return {{{1970, 1, 5, 0, 10, 0}, "男"},   {{1980, 3, 15, 6, 20, 0}, "女"},
          {{1980, 5, 25, 12, 30, 0}, "男"}, {{1990, 7, 6, 18, 40, 0}, "女"},
          {{1990, 9, 16, 21, 50, 0}, "男"}, {{1990, 11, 26, 23, 5, 0}, "女"}};
}

TEST(Recombination, KeepsTheSpreadOfYearsDaysAndTimes) {
  const std::vector<Donor> donors = sixMembers();
  const size_t count = 60000;
  const std::vector<Donor> births = recombinedBirths(donors, count, 7, 0);
  ASSERT_EQ(births.size(), count);
  std::map<int, double> years, days, times;
  std::map<std::pair<int, int>, double> yearAndDay;
  for (const Donor& b : births) {
    years[b.birth.year] += 1.0 / count;
    days[b.birth.month * 100 + b.birth.day] += 1.0 / count;
    times[b.birth.hour * 100 + b.birth.minute] += 1.0 / count;
    yearAndDay[{b.birth.year, b.birth.month}] += 1.0 / count;
  }
  // Each member's year, month-day and time, as often as the members have it
  // (a share of 1/6 has a standard error of 0.0015 in 60,000 draws).
  EXPECT_EQ(years.size(), 3u);
  EXPECT_NEAR(years[1970], 1.0 / 6, 0.008);
  EXPECT_NEAR(years[1980], 2.0 / 6, 0.008);
  EXPECT_NEAR(years[1990], 3.0 / 6, 0.008);
  EXPECT_EQ(days.size(), 6u);
  EXPECT_EQ(times.size(), 6u);
  for (const Donor& d : donors) {
    EXPECT_NEAR(days[d.birth.month * 100 + d.birth.day], 1.0 / 6, 0.008);
    EXPECT_NEAR(times[d.birth.hour * 100 + d.birth.minute], 1.0 / 6, 0.008);
  }
  // The year and the day come from members drawn apart.
  EXPECT_NEAR((yearAndDay[{1970, 9}]), 1.0 / 36, 0.004);
  EXPECT_NEAR((yearAndDay[{1990, 1}]), 3.0 / 36, 0.006);
}

TEST(Recombination, DrawsAgainADayTheYearLacks) {
  const std::vector<Donor> donors = {{{2000, 2, 29, 8, 0, 0}, "男"}, {{2001, 6, 1, 9, 0, 0}, "女"}};
  for (const Donor& b : recombinedBirths(donors, 4000, 3, 1)) {
    EXPECT_LE(b.birth.day, calendar::daysInMonth(b.birth.year, b.birth.month))
        << b.birth.year << "-" << b.birth.month << "-" << b.birth.day;
  }
}

TEST(Recombination, TheYearsMemberGivesTheSex) {
  const std::vector<Donor> donors = sixMembers();
  for (const Donor& b : recombinedBirths(donors, 2000, 11, 2)) {
    const bool aMemberOfThatYearHasIt =
        std::any_of(donors.begin(), donors.end(),
                    [&](const Donor& d) { return d.birth.year == b.birth.year && d.sex == b.sex; });
    EXPECT_TRUE(aMemberOfThatYearHasIt);
  }
}

class Controls : public ::testing::Test {
 protected:
  TarnelCalculator calculator;
  ChartFeatures features{calculator, false};
};

TEST_F(Controls, AreTheSameForASeedWhateverTheThreads) {
  const std::vector<Donor> donors = sixMembers();
  const ControlSettings settings{40, 20261213};
  const auto one = countControls(features, donors, 300, settings, {1, 1});
  const auto two = countControls(features, donors, 300, settings, {2, 1});
  ASSERT_TRUE(one && two);
  ASSERT_EQ(one->groups.size(), 40u);
  EXPECT_EQ(one->groups, two->groups);
  const auto other = countControls(features, donors, 300, {40, 20261214}, {2, 1});
  EXPECT_NE(one->groups, other->groups);
}

TEST_F(Controls, CountTheFeaturesOfTheCastBirths) {
  // One member: every control birth is that member's birth, 1990-07-06
  // 18:40, a day before 小暑: 庚午 壬午 壬申 己酉.
  const std::vector<Donor> donors = {{{1990, 7, 6, 18, 40, 0}, "男"}};
  const auto counts = countControls(features, donors, 25, {3, 1}, {1, 1});
  ASSERT_TRUE(counts);
  for (const auto& group : counts->groups) {
    EXPECT_EQ(group[static_cast<size_t>(chartFeatureId("日主:壬"))], 25u);
    EXPECT_EQ(group[static_cast<size_t>(chartFeatureId("月令:午"))], 25u);
    EXPECT_EQ(group[static_cast<size_t>(chartFeatureId("时支:酉"))], 25u);
    EXPECT_EQ(group[static_cast<size_t>(chartFeatureId("日主:甲"))], 0u);
  }
}

TEST_F(Controls, NoGroupWithoutMembersOrWhenStopped) {
  EXPECT_TRUE(countControls(features, {}, 10, {}, {})->groups.empty());
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(countControls(features, sixMembers(), 10, {}, {}, stop.get_token()).has_value());
}

TEST(ControlColumns, MeanRangeAndPermutationP) {
  ControlCounts counts;
  counts.groupSize = 10;
  for (uint32_t k : {1u, 2u, 3u, 4u, 5u}) {  // shares 0.1 … 0.5, mean 0.3
    counts.groups.push_back({});
    counts.groups.back()[0] = k;
  }
  const ControlColumns far = controlColumns(counts, 0, 0.7);  // farther than every control
  EXPECT_DOUBLE_EQ(far.mean, 0.3);
  EXPECT_DOUBLE_EQ(far.low, 0.1 + 0.025 * 4 * 0.1);
  EXPECT_DOUBLE_EQ(far.high, 0.1 + 0.975 * 4 * 0.1);
  EXPECT_DOUBLE_EQ(far.p, 1.0 / 6);
  // 0.1 and 0.5 are as far as 0.5 itself: two of five, plus one.
  EXPECT_DOUBLE_EQ(controlColumns(counts, 0, 0.5).p, 3.0 / 6);
  EXPECT_DOUBLE_EQ(controlColumns(counts, 0, 0.3).p, 1.0);
}

TEST(ControlDonors, TakeBirthsWithATimeAndCountTheRest) {
  ChartTable matches;
  const char* births[] = {"1990-07-06 18:40", "1990年7月6日", "", "七月初六", "1985/3/2 6:05"};
  for (const char* birth : births) {
    ChartRecord record;
    record[kBirthField] = birth;
    record[kGenderField] = "女";
    matches.appendRecord(record);
  }
  const Donors donors = donorsOf(matches);
  ASSERT_EQ(donors.births.size(), 2u);
  EXPECT_EQ(donors.leftOut, 3u);
  EXPECT_EQ(donors.births[1].birth.year, 1985);
  EXPECT_EQ(donors.births[1].birth.minute, 5);
  EXPECT_EQ(donors.births[1].sex, "女");
}

}  // namespace
}  // namespace bazi
