// Lunar dates: the texts, the table against the computation on every day of
// 1901–2099, and the computation alone outside the table.

#include "calendar/lunar_date.h"

#include <gtest/gtest.h>

namespace bazi::calendar {
namespace {

struct TextCase {
  CivilDate date;
  const char* text;
  const char* leapMark;
};

const TextCase kTexts[] = {
    {{2001, 6, 29}, "二〇〇一年五月初九", ""},
    {{1913, 12, 8}, "一九一三年冬月十一", ""},
    {{2020, 5, 23}, "二〇二〇年闰四月初一", "闰"},
    {{2020, 5, 22}, "二〇二〇年四月三十", ""},
    {{2001, 6, 5}, "二〇〇一年闰四月十四", "闰"},
    {{2033, 12, 22}, "二〇三三年闰冬月初一", "闰"},  // the leap month after the eleventh
    {{2034, 2, 18}, "二〇三三年腊月三十", ""},
    {{2000, 1, 1}, "一九九九年冬月廿五", ""},
    {{1901, 1, 1}, "一九〇〇年冬月十一", ""},    // the table's first day
    {{2099, 12, 31}, "二〇九九年冬月二十", ""},  // and its last
    {{1900, 1, 31}, "一九〇〇年正月初一", ""},   // computed from here on
    {{1900, 1, 30}, "一八九九年腊月三十", ""},
    {{2100, 2, 9}, "二一〇〇年正月初一", ""},
    {{1600, 1, 1}, "一五九九年冬月十六", ""},
    {{2400, 12, 31}, "二四〇〇年冬月十六", ""},
    {{2057, 9, 28}, "二〇五七年九月初一", ""},  // a new moon late in the evening
};

TEST(LunarDate, Texts) {
  SolarTermCache terms;
  LunarMonthCache months(terms);
  for (const TextCase& c : kTexts) {
    const LunarDate date = lunarDateOf(c.date, months);
    EXPECT_EQ(lunarDateText(date), c.text) << c.date.year << "-" << c.date.month;
    EXPECT_EQ(leapMarkText(date), c.leapMark) << c.date.year << "-" << c.date.month;
  }
}

// The months where the published calendar departs from the rules as computed
// today. Before 1929 the calendar was reckoned for the Beijing meridian
// (116°25′E), and in 1914, 1916, 1920 as in 1933 and 1978 the new moon fell in
// the first minutes after midnight, so the published month starts a day
// earlier. In 1954 and 1956 the published eleventh month starts the day after
// the new moon's day (20:30 and 16:12 Beijing time). Each entry is the first
// day on which table and computation differ; every differing day lies in the
// month that follows it.
const CivilDate kPublishedDepartures[] = {
    {1914, 11, 17}, {1916, 2, 3},  {1920, 11, 10}, {1933, 7, 22},
    {1954, 11, 25}, {1956, 12, 2}, {1978, 9, 2},
};

TEST(LunarDate, ComputationAgreesWithTheTableOnEveryDayOf1901To2099) {
  SolarTermCache terms;
  LunarMonthCache months(terms);
  int departures = 0;
  int64_t lastDifferentDay = 0;
  const int64_t last = daysFromCivil(kTableToYear, 12, 31);
  for (int64_t day = daysFromCivil(kTableFromYear, 1, 1); day <= last; ++day) {
    const CivilDate date = civilFromDays(day);
    const LunarDate tabulated = tabulatedLunarDate(date);
    if (tabulated == months.computedLunarDate(date)) continue;
    bool explained = false;
    for (const CivilDate& from : kPublishedDepartures) {
      const int64_t first = daysFromCivil(from);
      explained = explained || (day >= first && day < first + 31);
    }
    EXPECT_TRUE(explained) << "differs on " << date.year << "-" << date.month << "-" << date.day;
    if (day != lastDifferentDay + 1) ++departures;
    lastDifferentDay = day;
  }
  EXPECT_EQ(departures, static_cast<int>(std::size(kPublishedDepartures)));
}

TEST(LunarDate, TableMonthsRunWithoutGaps) {
  // Every day one more than the day before, or the first of a new month.
  LunarDate previous = tabulatedLunarDate({1901, 1, 1});
  const int64_t last = daysFromCivil(kTableToYear, 12, 31);
  for (int64_t day = daysFromCivil(kTableFromYear, 1, 2); day <= last; ++day) {
    const LunarDate date = tabulatedLunarDate(civilFromDays(day));
    if (date.day != 1) {
      ASSERT_EQ(date.day, previous.day + 1) << day;
      ASSERT_EQ(date.month, previous.month) << day;
    } else {
      ASSERT_GE(previous.day, 29) << day;
    }
    previous = date;
  }
}

}  // namespace
}  // namespace bazi::calendar
