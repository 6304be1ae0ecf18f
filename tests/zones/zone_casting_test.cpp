// Births abroad and under summer time, cast through the system's tz database,
// each against a computation of its own: the offset the zone's clock had at
// the birth, as published, then the 节 instant; the day and hour from the
// zone's standard time.

#include <gtest/gtest.h>

#include <string>

#include "calendar/birth_text.h"
#include "calendar/chart_caster.h"
#include "system_time_zones.h"

namespace bazi {
namespace {

using calendar::CastChart;
using calendar::CastOptions;
using calendar::ChartCaster;
using calendar::CivilDateTime;
using calendar::ZiHourDay;
using zones::SystemTimeZones;

constexpr int32_t kHour = 3600;

struct ZoneBirth {
  const char* name;
  const char* zone;
  CivilDateTime clock;  // as written, on the zone's clock
  int32_t utcOffset;    // the zone's published offset then
  int32_t summerTime;   // of which summer time
  const char* chart;    // year and month at the instant, day and hour on standard time
  const char* midnightChart;
};

const ZoneBirth kBirths[] = {
    {"Hong Kong summer time",
     "Asia/Hong_Kong",
     {1970, 7, 1, 12, 30, 0},
     9 * kHour,
     kHour,
     "庚戌 壬午 壬午 丙午",
     "庚戌 壬午 壬午 丙午"},
    // 23:30 on 31 May in standard time: 子, the next day's pillar by the 23:00 rule.
    {"Taipei summer time past midnight",
     "Asia/Taipei",
     {1975, 6, 1, 0, 30, 0},
     9 * kHour,
     kHour,
     "乙卯 辛巳 戊寅 壬子",
     "乙卯 辛巳 丁丑 壬子"},
    // 00:30 in standard time: 子, where the clock showed 丑.
    {"Seoul summer time",
     "Asia/Seoul",
     {1988, 6, 1, 1, 30, 0},
     10 * kHour,
     kHour,
     "戊辰 丁巳 丁亥 庚子",
     "戊辰 丁巳 丁亥 庚子"},
    // 05:30 UTC on New Year's day: before 小寒, still the 子 month of 己巳.
    {"New York in winter",
     "America/New_York",
     {1990, 1, 1, 0, 30, 0},
     -5 * kHour,
     0,
     "己巳 丙子 丙寅 戊子",
     "己巳 丙子 丙寅 戊子"},
    // The first evening of British Summer Time: 22:30 GMT, 亥 of the same day.
    {"London's first summer day of 1968",
     "Europe/London",
     {1968, 2, 18, 23, 30, 0},
     kHour,
     kHour,
     "戊申 甲寅 戊午 癸亥",
     "戊申 甲寅 戊午 癸亥"},
    {"Beijing summer time",
     "Asia/Shanghai",
     {1988, 5, 1, 0, 30, 0},
     9 * kHour,
     kHour,
     "戊辰 丙辰 丙辰 戊子",
     "戊辰 丙辰 乙卯 戊子"},
    {"Beijing before summer time",
     "Asia/Shanghai",
     {1985, 7, 1, 12, 30, 0},
     8 * kHour,
     0,
     "乙丑 壬午 辛丑 甲午",
     "乙丑 壬午 辛丑 甲午"},
};

CastOptions inZone(const char* zone, ZiHourDay rule = ZiHourDay::NextDayFrom23) {
  CastOptions options;
  options.ziHourDay = rule;
  options.clock.zone = zone;
  return options;
}

TEST(ZoneCasting, TheDatabaseHasThePublishedOffsets) {
  const SystemTimeZones zones;
  for (const ZoneBirth& b : kBirths) {
    const auto offsets = zones.offsetsAt(b.zone, calendar::secondsFromCivil(b.clock));
    ASSERT_TRUE(offsets) << b.name;
    EXPECT_EQ(offsets->kind, calendar::LocalClockOffsets::Kind::Unique) << b.name;
    EXPECT_EQ(offsets->first.utcOffset, b.utcOffset) << b.name;
    EXPECT_EQ(offsets->first.summerTime, b.summerTime) << b.name;
  }
}

TEST(ZoneCasting, BirthsAbroadAndInSummerTime) {
  const SystemTimeZones zones;
  for (const ZoneBirth& b : kBirths) {
    for (const ZiHourDay rule : {ZiHourDay::NextDayFrom23, ZiHourDay::NextDayFromMidnight}) {
      ChartCaster caster(inZone(b.zone, rule), &zones);
      ASSERT_TRUE(caster.knowsClock()) << b.name;
      const CastChart chart = caster.cast(b.clock);
      EXPECT_EQ(calendar::chartText(chart.pillars),
                rule == ZiHourDay::NextDayFrom23 ? b.chart : b.midnightChart)
          << b.name;
      // The same computation by hand: the instant from the published offset,
      // the year and month at it on the Beijing count of the terms, the day
      // and hour on the zone's standard time.
      const int64_t instant = calendar::secondsFromCivil(b.clock) - b.utcOffset;
      EXPECT_EQ(chart.clock.instant, instant) << b.name;
      const calendar::FourPillars byTerms = calendar::fourPillarsAt(
          calendar::civilFromSeconds(instant + 8 * kHour), rule, caster.terms());
      const calendar::FourPillars byStandardTime = calendar::fourPillarsAt(
          calendar::civilFromSeconds(instant + b.utcOffset - b.summerTime), rule, caster.terms());
      EXPECT_EQ(chart.pillars.year, byTerms.year) << b.name;
      EXPECT_EQ(chart.pillars.month, byTerms.month) << b.name;
      EXPECT_EQ(chart.pillars.day, byStandardTime.day) << b.name;
      EXPECT_EQ(chart.pillars.hour, byStandardTime.hour) << b.name;
    }
  }
}

// Minutes either side of a 节, abroad: the year and month turn at the 节's
// instant, whatever the local date.
struct TermBirth {
  const char* name;
  const char* zone;
  int year;
  int term;  // of the year's 24, even: a 节
};

const TermBirth kTermBirths[] = {
    {"立春 2000 in New York", "America/New_York", 2000, calendar::kSpringBegins},
    // 立春 1990 came at 02:14 UTC on 4 February: the evening of the 3rd in Los Angeles.
    {"立春 1990 in Los Angeles, the day before Beijing's", "America/Los_Angeles", 1990,
     calendar::kSpringBegins},
    {"立夏 1990 in London, in summer time", "Europe/London", 1990, 8},
    {"小暑 1970 in Hong Kong, in summer time", "Asia/Hong_Kong", 1970, 12},
    {"大雪 1988 in Seoul", "Asia/Seoul", 1988, 22},
};

TEST(ZoneCasting, MinutesEitherSideOfATermAbroad) {
  const SystemTimeZones zones;
  for (const TermBirth& b : kTermBirths) {
    ChartCaster caster(inZone(b.zone), &zones);
    const int64_t termInstant =
        caster.terms().year(b.year)[static_cast<size_t>(b.term)] - 8 * kHour;
    for (const int64_t minutes : {-3, 3}) {
      const int64_t instant = termInstant + minutes * 60;
      const int32_t offset = zones.offsetAtInstant(b.zone, instant)->utcOffset;
      const CivilDateTime clock = calendar::civilFromSeconds(instant + offset);
      const CastChart chart = caster.cast(clock);
      EXPECT_EQ(chart.clock.instant, instant) << b.name;
      // After the term the month branch is the term's own: 立春 opens 寅.
      const int termBranch = (b.term / 2 + 1) % 12;
      if (minutes < 0) {
        EXPECT_NE(chart.pillars.month.branch, termBranch) << b.name;
      } else {
        EXPECT_EQ(chart.pillars.month.branch, termBranch) << b.name;
      }
      const bool yearTurns = b.term == calendar::kSpringBegins;
      const int pillarYear = yearTurns && minutes < 0 ? b.year - 1 : b.year;
      EXPECT_EQ(chart.pillars.year.stem, ((pillarYear - 4) % 10 + 10) % 10) << b.name;
    }
  }
}

TEST(ZoneCasting, LosAngelesBeforeBeijingsDate) {
  const SystemTimeZones zones;
  ChartCaster caster(inZone("America/Los_Angeles"), &zones);
  // 3 February 1990, 18:30 in Los Angeles: after 立春 (02:14 UTC on the 4th),
  // so the year is 庚午 while the local date still reads 3 February.
  const CastChart chart = caster.cast(CivilDateTime{1990, 2, 3, 18, 30, 0});
  EXPECT_EQ(calendar::chartText(chart.pillars, false).substr(0, 9), "庚午 戊寅");
  EXPECT_EQ(chart.moment.day, 3);
}

TEST(ZoneCasting, ANameTheDatabaseLacks) {
  const SystemTimeZones zones;
  EXPECT_FALSE(zones.offsetsAt("Asia/Atlantis", 0));
  EXPECT_FALSE(zones.offsetAtInstant("", 0));
  ChartCaster caster(inZone("Asia/Atlantis"), &zones);
  EXPECT_FALSE(caster.knowsClock());
  EXPECT_FALSE(caster.cast(calendar::readBirthText("1990-01-01 10:00")));
}

// The clock put back: 01:30 on 28 October 1990 in London came twice.
TEST(ZoneCasting, TheDatabaseNamesRepeatedAndSkippedTimes) {
  const SystemTimeZones zones;
  using Kind = calendar::LocalClockOffsets::Kind;
  const auto repeated =
      zones.offsetsAt("Europe/London", calendar::secondsFromCivil({1990, 10, 28, 1, 30, 0}));
  ASSERT_TRUE(repeated);
  EXPECT_EQ(repeated->kind, Kind::Ambiguous);
  EXPECT_EQ(repeated->first.utcOffset, kHour);
  EXPECT_EQ(repeated->second.utcOffset, 0);
  const auto skipped =
      zones.offsetsAt("Europe/London", calendar::secondsFromCivil({1990, 3, 25, 1, 30, 0}));
  ASSERT_TRUE(skipped);
  EXPECT_EQ(skipped->kind, Kind::Skipped);
  EXPECT_EQ(skipped->first.utcOffset, 0);
  EXPECT_EQ(skipped->second.utcOffset, kHour);
}

}  // namespace
}  // namespace bazi
