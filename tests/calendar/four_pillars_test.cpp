// Charts cast from birth date-times: famous and textbook charts, the 节
// boundaries a minute either side, the 子 hour under both rules, the range ends.

#include <gtest/gtest.h>

#include "calendar/chart_caster.h"
#include "calendar/date_time_text.h"

namespace bazi::calendar {
namespace {

struct ChartCase {
  const char* name;
  const char* birth;
  const char* chart;          // the day changing at 23:00
  const char* midnightChart;  // the day changing at midnight
};

const ChartCase kCharts[] = {
    {"as the records hold it", "2001-06-29 02:30", "辛巳 甲午 癸亥 癸丑", "辛巳 甲午 癸亥 癸丑"},
    {"textbook: 1893 winter, 辰 hour", "1893-12-26 07:30", "癸巳 甲子 丁酉 甲辰",
     "癸巳 甲子 丁酉 甲辰"},
    {"a well-known 甲子 day", "1949-10-01 15:00", "己丑 癸酉 甲子 壬申", "己丑 癸酉 甲子 壬申"},
    {"new year's midnight 2000, before 小寒", "2000-01-01 00:00", "己卯 丙子 戊午 壬子",
     "己卯 丙子 戊午 壬子"},
    // 立春 1984 fell at 23:18:45; a birth an hour before is still 癸亥 乙丑.
    {"before 立春 by 46 minutes", "1984-02-04 22:32", "癸亥 乙丑 戊辰 癸亥", "癸亥 乙丑 戊辰 癸亥"},
    {"a minute before 立春", "1984-02-04 23:18", "癸亥 乙丑 己巳 甲子", "癸亥 乙丑 戊辰 甲子"},
    {"a minute after 立春", "1984-02-04 23:19", "甲子 丙寅 己巳 甲子", "甲子 丙寅 戊辰 甲子"},
    // 芒种 2001: 22:53:36.
    {"a minute before 芒种", "2001-06-05 22:52", "辛巳 癸巳 己亥 乙亥", "辛巳 癸巳 己亥 乙亥"},
    {"a minute after 芒种", "2001-06-05 22:54", "辛巳 甲午 己亥 乙亥", "辛巳 甲午 己亥 乙亥"},
    // 小寒 2000: 09:00:41; the year stays 己卯 until 立春.
    {"a minute before 小寒", "2000-01-06 08:59", "己卯 丙子 癸亥 丙辰", "己卯 丙子 癸亥 丙辰"},
    {"a minute after 小寒", "2000-01-06 09:02", "己卯 丁丑 癸亥 丁巳", "己卯 丁丑 癸亥 丁巳"},
    // 大雪 1949: 18:33:24.
    {"a minute before 大雪", "1949-12-07 18:32", "己丑 乙亥 辛未 丁酉", "己丑 乙亥 辛未 丁酉"},
    {"a minute after 大雪", "1949-12-07 18:35", "己丑 丙子 辛未 丁酉", "己丑 丙子 辛未 丁酉"},
    {"the last minute of 亥", "2000-01-01 22:59", "己卯 丙子 戊午 癸亥", "己卯 丙子 戊午 癸亥"},
    {"子 begins at 23:00", "2000-01-01 23:00", "己卯 丙子 己未 甲子", "己卯 丙子 戊午 甲子"},
    {"23:30", "2000-01-01 23:30", "己卯 丙子 己未 甲子", "己卯 丙子 戊午 甲子"},
    {"00:30 is the same 子 hour", "2000-01-02 00:30", "己卯 丙子 己未 甲子", "己卯 丙子 己未 甲子"},
    {"the last minute of 子", "2000-01-02 00:59", "己卯 丙子 己未 甲子", "己卯 丙子 己未 甲子"},
    {"丑 begins at 01:00", "2000-01-02 01:00", "己卯 丙子 己未 乙丑", "己卯 丙子 己未 乙丑"},
    {"1900: lunar new year, before 立春", "1900-01-31 12:00", "己亥 丁丑 甲辰 庚午",
     "己亥 丁丑 甲辰 庚午"},
    {"2033", "2033-12-22 12:00", "癸丑 甲子 丁未 丙午", "癸丑 甲子 丁未 丙午"},
    {"2057", "2057-09-28 10:00", "丁丑 己酉 戊子 丁巳", "丁丑 己酉 戊子 丁巳"},
    {"the first minute cast", "1600-01-01 00:00", "己亥 丙子 辛酉 戊子", "己亥 丙子 辛酉 戊子"},
    {"the last minute cast, its 子 hour in the next year", "2400-12-31 23:59",
     "庚申 戊子 辛酉 戊子", "庚申 戊子 庚申 戊子"},
};

std::string castText(const char* birth, ZiHourDay rule) {
  const DateTimeReading reading = readDateTime(birth);
  EXPECT_TRUE(reading.ok) << birth << ": " << reading.error;
  ChartCaster caster({rule, {}});
  return chartText(caster.cast(reading.value).pillars);
}

TEST(FourPillars, KnownCharts) {
  for (const ChartCase& c : kCharts) {
    EXPECT_EQ(castText(c.birth, ZiHourDay::NextDayFrom23), c.chart) << c.name;
    EXPECT_EQ(castText(c.birth, ZiHourDay::NextDayFromMidnight), c.midnightChart) << c.name;
  }
}

TEST(FourPillars, OneCasterGivesTheSameChartsInAnyOrder) {
  ChartCaster caster;
  for (auto it = std::rbegin(kCharts); it != std::rend(kCharts); ++it) {
    EXPECT_EQ(chartText(caster.cast(readDateTime(it->birth).value).pillars), it->chart) << it->name;
  }
}

TEST(FourPillars, SexagenaryDaysOfKnownDates) {
  struct DayCase {
    CivilDate date;
    int number;
  };
  const DayCase kDays[] = {
      {{1970, 1, 1}, 17},  // 辛巳
      {{2000, 1, 1}, 54},  // 戊午
      {{1949, 10, 1}, 0},  // 甲子
      {{1900, 1, 1}, 10},  // 甲戌
      {{1600, 1, 1}, 57},  // 辛酉
  };
  for (const DayCase& d : kDays) {
    EXPECT_EQ(sexagenaryDayNumber(d.date), d.number) << d.date.year;
  }
}

TEST(FourPillars, DistanceToTheNearestMonthTerm) {
  ChartCaster caster;
  // 立春 1984 at 23:18:45 (within the accuracy of the terms).
  const int64_t seconds = caster.secondsToNearestMonthTerm(readDateTime("1984-02-04 23:16").value);
  EXPECT_NEAR(static_cast<double>(seconds), 165, 60);
  EXPECT_GT(caster.secondsToNearestMonthTerm(readDateTime("1984-02-20 12:00").value), 7 * 86400);
}

}  // namespace
}  // namespace bazi::calendar
