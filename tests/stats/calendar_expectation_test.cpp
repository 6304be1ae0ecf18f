// The calendar's expectation against an independent count: every minute of a
// short window cast by the chart caster, its chart read as text.

#include "stats/calendar_expectation.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "calendar/chart_caster.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

using calendar::CivilDate;
using calendar::ZiHourDay;

// Minutes (or their weights) with each feature, for a man and for a woman.
struct MinuteCounts {
  double total = 0;
  std::array<double, kMaxChartFeatures> men{};
  std::array<double, kMaxChartFeatures> women{};
};

// Casts every minute independently of expectCalendar and totals the results. It walks each day
// from window.first to window.last inclusive and groups the minutes by chart text and weight, so
// each distinct pair is read only once. It then adds weight × minutes to the total and to every
// feature the reader finds for a man and for a woman.
MinuteCounts castEveryMinute(const ChartFeatures& features, const BirthWindow& window,
                             ZiHourDay rule, const BirthCounts* births) {
  calendar::CastOptions options;
  options.ziHourDay = rule;
  calendar::ChartCaster caster(options);
  // The weight is part of the key because one chart text can fall on days of two months with
  // different birth counts. Keying by text alone would merge those minutes under a single weight.
  std::map<std::pair<std::string, double>, double> minutesOfChart;  // (chart, weight) → minutes
  // Days are turned into serial numbers so the loop can cross month and year ends by simple
  // increments, then turned back into dates.
  const int64_t first = calendar::daysFromCivil(window.first);
  const int64_t last = calendar::daysFromCivil(window.last);
  for (int64_t day = first; day <= last; ++day) {
    const CivilDate date = calendar::civilFromDays(day);
    // With births, a month's count is spread evenly over its minutes. For example, 3100 births in
    // January 1990 give 3100 / (31 × 1440) per minute, so a whole day weighs 100. The optional
    // from of() is dereferenced unchecked, so births must cover every month of the window.
    const double weight = births == nullptr
                              ? 1
                              : *births->of(date.year, date.month) /
                                    (calendar::daysInMonth(date.year, date.month) * 1440.0);
    // Seconds stay at 0. Minute 1379, for example, is cast as 22:59 and minute 1380 as 23:00, the
    // hour where the two ZiHourDay rules part.
    for (int minute = 0; minute < 1440; ++minute) {
      const calendar::CastChart chart =
          caster.cast({date.year, date.month, date.day, minute / 60, minute % 60, 0});
      // The chart goes through its text, the same form records hold, so features are read exactly
      // as they would be from a collection.
      minutesOfChart[{calendar::chartText(chart.pillars), weight}] += 1;
    }
  }
  MinuteCounts counts;
  const auto reader = features.newReader();
  for (const auto& [chart, minutes] : minutesOfChart) {
    // chart.second is the weight of one minute, and minutes is how many minutes gave this chart on
    // days of that weight.
    const double weight = chart.second * minutes;
    counts.total += weight;
    // Each chart is read once for each sex because some features, such as 元辰, turn with the sex.
    const ChartFeatureSet men = reader->read(chart.first, "男");
    const ChartFeatureSet women = reader->read(chart.first, "女");
    for (size_t id = 0; id < kMaxChartFeatures; ++id) {
      if (men.test(id)) counts.men[id] += weight;
      if (women.test(id)) counts.women[id] += weight;
    }
  }
  return counts;
}

// Settings for a plain window: the day changes at 23:00 and no births weigh the days.
CalendarSettings window(CivilDate first, CivilDate last) {
  return {{first, last}, ZiHourDay::NextDayFrom23, nullptr};
}

struct WindowCase {
  const char* name;
  BirthWindow window;
  ZiHourDay rule;
};

// The cases sit around points where pillars change: the 23:00 hour under both rules, and the month
// pillar at 惊蛰 and the year at 立春.
const WindowCase kWindowCases[] = {
    {"a day across 23:00", {{2001, 6, 29}, {2001, 6, 29}}, ZiHourDay::NextDayFrom23},
    {"a day across 23:00, the day changing at midnight",
     {{2001, 6, 29}, {2001, 6, 29}},
     ZiHourDay::NextDayFromMidnight},
    {"a month across 惊蛰", {{1990, 2, 20}, {1990, 3, 20}}, ZiHourDay::NextDayFrom23},
    {"a year across 立春", {{1989, 8, 1}, {1990, 7, 31}}, ZiHourDay::NextDayFrom23},
    {"a year across 立春, the day changing at midnight",
     {{1989, 8, 1}, {1990, 7, 31}},
     ZiHourDay::NextDayFromMidnight},
};

class CalendarWindows : public ::testing::TestWithParam<WindowCase> {
 protected:
  // Builds the calculator and the features once, before the suite, and shares them with every test
  // on this fixture. The false leaves the swap box unticked.
  static void SetUpTestSuite() {
    calculator = new TarnelCalculator;
    features = new ChartFeatures(*calculator, false);
  }
  // The features are built on the calculator, so they are deleted first.
  static void TearDownTestSuite() {
    delete features;
    delete calculator;
  }
  static TarnelCalculator* calculator;
  static ChartFeatures* features;
};
TarnelCalculator* CalendarWindows::calculator = nullptr;
ChartFeatures* CalendarWindows::features = nullptr;

// Expected shares are fractions of the window's minutes, so they are multiplied back by minutes
// before being compared with counted weights. The total must agree to a relative 1e-12, and ASSERT
// stops the comparison there, since the shares mean nothing against a wrong total.
void expectSameShares(const CalendarExpectation& expected, const MinuteCounts& counted,
                      const std::string& name) {
  ASSERT_NEAR(expected.minutes, counted.total, counted.total * 1e-12) << name;
  for (size_t id = 0; id < chartFeatureCount(); ++id) {
    EXPECT_NEAR(expected.ofMen[id] * expected.minutes, counted.men[id], 1e-6)
        << name << ": " << chartFeatureName(id);
    EXPECT_NEAR(expected.ofWomen[id] * expected.minutes, counted.women[id], 1e-6)
        << name << ": " << chartFeatureName(id);
  }
}

TEST_P(CalendarWindows, EqualCastingEveryMinute) {
  const WindowCase& c = GetParam();
  const CalendarSettings settings{c.window, c.rule, nullptr};
  const auto expected = expectCalendar(*features, settings, {2, 1});
  ASSERT_TRUE(expected.has_value());
  expectSameShares(*expected, castEveryMinute(*features, c.window, c.rule, nullptr), c.name);
}

INSTANTIATE_TEST_SUITE_P(Windows, CalendarWindows, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// January 30 and 31 weigh 3100 / 31 = 100 a day, and February 1 to 6 weigh 1400 / 28 = 50 a day,
// which makes 200 + 300 = 500 in all.
TEST_F(CalendarWindows, WeighTheDaysByTheBirthsOfTheirMonth) {
  auto births = std::make_shared<BirthCounts>();
  births->set(1990, 1, 3100);
  births->set(1990, 2, 1400);
  const BirthWindow window{{1990, 1, 30}, {1990, 2, 6}};  // 立春 on 4 February
  const auto expected =
      expectCalendar(*features, {window, ZiHourDay::NextDayFrom23, births}, {1, 1});
  ASSERT_TRUE(expected.has_value());
  const MinuteCounts counted =
      castEveryMinute(*features, window, ZiHourDay::NextDayFrom23, births.get());
  ASSERT_NEAR(expected->minutes, 2 * 100.0 + 6 * 50.0, 1e-9);  // births per day: 100 and 50
  expectSameShares(*expected, counted, "weighed by births");
}

// The three days 1999-12-31, 2000-01-02 and the day between fall one in the 1990s and two in the
// 2000s, giving weights of 1/3 and 2/3.
TEST_F(CalendarWindows, SplitTheWeightByDecade) {
  const auto expected = expectCalendar(*features, window({1999, 12, 31}, {2000, 1, 2}), {});
  ASSERT_TRUE(expected.has_value());
  ASSERT_EQ(expected->decades.size(), 2u);
  EXPECT_EQ(expected->decades[0].first, 1990);
  EXPECT_DOUBLE_EQ(expected->decades[0].second, 1.0 / 3);
  EXPECT_EQ(expected->decades[1].first, 2000);
  EXPECT_DOUBLE_EQ(expected->decades[1].second, 2.0 / 3);
}

// Three refusals: a last day before the first, a window reaching back to 1599, and births given
// for January only while the window reaches into February.
TEST_F(CalendarWindows, RefuseABadWindowOrAMissingMonth) {
  EXPECT_THROW(expectCalendar(*features, window({2000, 1, 2}, {2000, 1, 1}), {}),
               std::invalid_argument);
  EXPECT_THROW(expectCalendar(*features, window({1599, 12, 31}, {1600, 1, 1}), {}),
               std::invalid_argument);
  auto births = std::make_shared<BirthCounts>();
  births->set(2000, 1, 10);
  EXPECT_THROW(
      expectCalendar(*features, {{{2000, 1, 31}, {2000, 2, 1}}, ZiHourDay::NextDayFrom23, births},
                     {}),
      std::invalid_argument);
}

// The stop is requested before the call, so expectCalendar is expected to return an empty optional
// rather than a partial result.
TEST_F(CalendarWindows, StopWhenAsked) {
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(expectCalendar(*features, window({2000, 1, 1}, {2000, 12, 31}), {}, stop.get_token())
                   .has_value());
}

// The cache is keyed by both the settings and the swap box. Changing the box, the day rule or the
// births each misses, even on the same window.
TEST(CalendarCache, FindsWhatItKeptBySettingsAndBox) {
  CalendarCache cache;
  const CalendarSettings settings = window({2000, 1, 1}, {2000, 12, 31});
  auto kept = std::make_shared<const CalendarExpectation>();
  cache.keep(settings, false, kept);
  EXPECT_EQ(cache.find(settings, false), kept);
  EXPECT_EQ(cache.find(settings, true), nullptr);
  CalendarSettings midnight = settings;
  midnight.ziHourDay = ZiHourDay::NextDayFromMidnight;
  EXPECT_EQ(cache.find(midnight, false), nullptr);
  CalendarSettings weighed = settings;
  // The CSV has no title row, which fromCsv accepts, as the second case of kBirthCsvCases also
  // shows.
  weighed.births = std::make_shared<BirthCounts>(BirthCounts::fromCsv("2000,1,5\n"));
  EXPECT_EQ(cache.find(weighed, false), nullptr);
}

struct BirthCsvCase {
  const char* name;
  const char* csv;
  bool valid;
};

// Each invalid case breaks one rule: a duplicate month, a month out of range, negative births, a
// short row, a year the calendar refuses, or no data row at all.
const BirthCsvCase kBirthCsvCases[] = {
    {"a title row and two months", "year,month,births\r\n1990,1,2130000\r\n1990,2,1980000\r\n",
     true},
    {"no title row, blanks around numbers", "1990, 1 , 21.5\n", true},
    {"a month given twice", "1990,1,5\n1990,1,6\n", false},
    {"month 13", "1990,13,5\n", false},
    {"negative births", "1990,1,-5\n", false},
    {"too few fields", "1990,1\n", false},
    {"a year out of the calendar", "1500,1,5\n", false},
    {"nothing but the title", "year,month,births\n", false},
};

TEST(BirthCountsCsv, ReadsGoodTablesAndNamesTheBadLine) {
  for (const BirthCsvCase& c : kBirthCsvCases) {
    if (c.valid) {
      EXPECT_NO_THROW(BirthCounts::fromCsv(c.csv)) << c.name;
    } else {
      EXPECT_THROW(BirthCounts::fromCsv(c.csv), std::invalid_argument) << c.name;
    }
  }
  const BirthCounts counts = BirthCounts::fromCsv("year,month,births\n1990,2,1980000\n");
  // of() returns an optional: it holds the parsed count for a listed month and is empty for any
  // other.
  EXPECT_EQ(counts.of(1990, 2), 1980000.0);
  EXPECT_FALSE(counts.of(1990, 3).has_value());
}

}  // namespace
}  // namespace bazi
