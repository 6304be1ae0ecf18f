// Luck pillars of known births, both countings. Every expected value was
// worked out by hand from the counting rules and the 节 instants of the
// project's calendar, quoted with each case; the arithmetic is in the comments.

#include "timing/luck.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/chart_caster.h"
#include "calendar/date_time_text.h"
#include "timing/cycle.h"

namespace bazi::timing {
namespace {

using calendar::CivilDateTime;

struct LuckCase {
  const char* name;
  const char* birth;
  const char* sex;
  bool forward;
  const char* firstPillar;
  int startAge;  // of pillar 1, under both countings
  const char* spanByShichen;
  const char* handoverByShichen;
  const char* spanByMinutes;
  const char* handoverByMinutes;
};

const LuckCase kCases[] = {
    // 辛巳 year (yin), man: backward from 芒种 2001-06-05 22:53:47 (甲午 month).
    // Days 06-05 → 06-29: 24; 时辰 丑1 − 亥11 < 0: 23 days 2 时辰 = 7 y 8 m 20 d;
    // 2008-06-29, 2009-02-29 → 02-28, + 20 d. Minutes 22:53 → 02:30: 33 337 =
    // 7 y (30 240) 8 m (2 880) 18 d (216) + 1 × 2 h.
    {"yin man, backward", "2001-06-29 02:30", "男", false, "癸巳", 9, "7y 8m 20d 0h",
     "2009-03-20 02:30", "7y 8m 18d 2h", "2009-03-18 04:30"},
    // Woman: forward to 小暑 2001-07-07 09:06:52. 8 days, 时辰 巳5 − 丑1 = 4:
    // 2 y 8 m + 40 d. Minutes: 11 916 = 2 y 9 m 3 d.
    {"yin woman, forward", "2001-06-29 02:30", "女", true, "乙未", 4, "2y 9m 10d 0h",
     "2004-04-08 02:30", "2y 9m 3d 0h", "2004-04-01 02:30"},
    // 庚午 year (yang), man: forward to 芒种 1990-06-06 06:46:18 from 辛巳. 27 days,
    // 时辰 卯3 − 11 (23:xx) < 0: 26 days 4 时辰 = 8 y 8 m + 40 d (23:xx as 子 0
    // would give 9 y 1 m, as 12 8 y 9 m 0 d). Minutes: 37 876 = 8 y 9 m 6 d + 4 × 2 h.
    {"a 23:xx birth", "1990-05-10 23:30", "男", true, "壬午", 10, "8y 9m 10d 0h",
     "1999-02-20 23:30", "8y 9m 6d 8h", "1999-02-17 07:30"},
    // Two minutes after 芒种 2001 (22:53:47): 甲午, backward, same day and 时辰.
    {"a man born minutes after a 节", "2001-06-05 22:55", "男", false, "癸巳", 1, "0y 0m 0d 0h",
     "2001-06-05 22:55", "0y 0m 0d 4h", "2001-06-06 02:55"},
    // Woman forward to 小暑 2001-07-07 09:06:52: 32 days, 时辰 巳5 − 11 < 0: 31
    // days 6 时辰 = 10 y 4 m + 60 d. Minutes 22:55 → 09:06: 45 251 = 10 y 5 m
    // 20 d + 11 × 2 h.
    {"a woman born minutes after a 节", "2001-06-05 22:55", "女", true, "乙未", 11, "10y 6m 0d 0h",
     "2011-12-05 22:55", "10y 5m 20d 22h", "2011-11-26 20:55"},
    // Before 立春 1984 (02-04 23:18:51): 癸亥 year (yin), 乙丑 month since 小寒
    // 01-06 11:40:52. Man backward: 14 days, 时辰 巳5 − 午6 < 0: 13 days 11 时辰
    // = 4 y 4 m + 110 d. Minutes 11:40 → 10:00: 20 060 = 4 y 7 m 21 d + 8 × 2 h.
    // The age counts from the calendar year 1984.
    {"January, before 立春, man", "1984-01-20 10:00", "男", false, "甲子", 5, "4y 7m 20d 0h",
     "1988-09-09 10:00", "4y 7m 21d 16h", "1988-09-11 02:00"},
    // Woman forward to 立春: 15 days, 时辰 11 (23:18) − 5 = 6: 5 y + 60 d.
    // Minutes 10:00 → 23:18: 22 398 = 5 y 2 m 6 d + 6 × 2 h.
    {"January, before 立春, woman", "1984-01-20 10:00", "女", true, "丙寅", 6, "5y 2m 0d 0h",
     "1989-03-20 10:00", "5y 2m 6d 12h", "1989-03-26 22:00"},
    // 2000-02-29, 庚辰 year (yang), 戊寅 month. Man forward to 惊蛰 03-05
    // 14:42:44: 5 days, 时辰 未7 − 午6 = 1: 1 y 8 m 10 d; 2000-02-29 + 1 y falls
    // back to 2001-02-28. Minutes 12:00 → 14:42: 7 362 = 1 y 8 m 13 d + 6 × 2 h.
    {"the leap day, man", "2000-02-29 12:00", "男", true, "己卯", 2, "1y 8m 10d 0h",
     "2001-11-07 12:00", "1y 8m 13d 12h", "2001-11-11 00:00"},
    // Woman backward from 立春 02-04 20:40:29: 25 days, 时辰 6 − 戌10 < 0: 24
    // days 8 时辰 = 8 y 2 m 20 d, and 2008 has a 29 February. Minutes 20:40 →
    // 12:00: 35 480 = 8 y 2 m 16 d + 8 × 2 h.
    {"the leap day, woman", "2000-02-29 12:00", "女", false, "丁丑", 9, "8y 2m 20d 0h",
     "2008-05-19 12:00", "8y 2m 16d 16h", "2008-05-16 04:00"},
};

CivilDateTime moment(const char* text) {
  const calendar::DateTimeReading reading = calendar::readDateTime(text);
  EXPECT_TRUE(reading.ok) << text;
  return reading.value;
}

std::string minuteText(CivilDateTime t) {
  t.second = 0;
  return calendar::dateTimeText(t);
}

std::string spanText(const LuckSpan& span) {
  return std::to_string(span.years) + "y " + std::to_string(span.months) + "m " +
         std::to_string(span.days) + "d " + std::to_string(span.hours) + "h";
}

// What one counting gives a case.
struct Expected {
  Counting counting;
  const char* span;
  const char* handover;
};

TEST(Luck, KnownBirthsUnderBothCountings) {
  for (const LuckCase& c : kCases) {
    SCOPED_TRACE(c.name);
    calendar::ChartCaster caster;
    const CivilDateTime birth = moment(c.birth);
    const calendar::FourPillars chart = caster.cast(birth).pillars;
    const Expected kCountings[] = {{Counting::Shichen, c.spanByShichen, c.handoverByShichen},
                                   {Counting::Minutes, c.spanByMinutes, c.handoverByMinutes}};
    for (const Expected& expected : kCountings) {
      const Luck luck = luckOf(birth, chart, *sexOf(c.sex), expected.counting, caster.terms());
      EXPECT_EQ(luck.forward, c.forward);
      EXPECT_EQ(calendar::pillarText(luck.pillar(1)), c.firstPillar);
      EXPECT_EQ(spanText(luck.span), expected.span);
      EXPECT_EQ(minuteText(luck.handover), expected.handover);
      EXPECT_EQ(luck.startYear(1), luck.handover.year);
      EXPECT_EQ(luck.startAge(1), c.startAge);
    }
  }
}

// The 交运 adds years, then months, each falling back to the month's last day,
// then days and hours.
TEST(Luck, HandoverAddsYearsThenMonthsThenDaysThenHours) {
  struct SpanCase {
    const char* birth;
    LuckSpan span;
    const char* handover;
  };
  const SpanCase kSpans[] = {
      {"2001-01-31 10:00", {0, 1, 0, 0}, "2001-02-28 10:00"},
      {"2000-01-31 10:00", {0, 1, 0, 0}, "2000-02-29 10:00"},
      {"2000-02-29 10:00", {1, 0, 0, 0}, "2001-02-28 10:00"},
      {"2000-02-29 10:00", {4, 0, 0, 0}, "2004-02-29 10:00"},
      // The year's fall-back stays: 2001-02-28 + 1 m, not 2001-03-29.
      {"2000-02-29 10:00", {1, 1, 0, 0}, "2001-03-28 10:00"},
      {"2001-08-31 10:00", {0, 6, 0, 0}, "2002-02-28 10:00"},
      {"2001-12-20 22:00", {0, 0, 20, 4}, "2002-01-10 02:00"},
  };
  for (const SpanCase& c : kSpans) {
    EXPECT_EQ(minuteText(afterSpan(moment(c.birth), c.span)), c.handover) << c.birth;
  }
}

TEST(Luck, ABirthAtATermsSecondCountsFromThatTerm) {
  calendar::SolarTermCache terms;
  const auto around = [&](int64_t seconds) {
    return monthTermsAround(calendar::civilFromSeconds(seconds), terms);
  };
  // 立春 1984: 1984-02-04 23:18:51.
  const int64_t springBegins = terms.year(1984)[calendar::kSpringBegins];
  EXPECT_EQ(around(springBegins).previous, springBegins);
  EXPECT_EQ(around(springBegins - 1).next, springBegins);
  EXPECT_EQ(around(springBegins - 1).previous, terms.year(1984)[0]);
  // Between 大雪 and 小寒 the neighbours lie in two civil years.
  const int64_t newYear = calendar::secondsFromCivil({2001, 1, 1, 0, 0, 0});
  EXPECT_EQ(around(newYear).previous, terms.year(2000)[22]);
  EXPECT_EQ(around(newYear).next, terms.year(2001)[0]);
}

TEST(Luck, TheStepOfAYear) {
  EXPECT_EQ(luckStepIn(2009, 2008), 0);
  EXPECT_EQ(luckStepIn(2009, 2009), 1);
  EXPECT_EQ(luckStepIn(2009, 2018), 1);
  EXPECT_EQ(luckStepIn(2009, 2019), 2);
  EXPECT_EQ(luckStepIn(2009, 2098), 9);
  EXPECT_EQ(luckStepIn(2009, 2099), 10);
  // The tenth pillar has no successor among the ten.
  EXPECT_EQ(luckStepIn(2009, 2150), 10);
}

TEST(Luck, TheSequenceWrapsAroundTheCycle) {
  const calendar::Pillar jiaZi{0, 0};
  const calendar::Pillar guiHai{9, 11};
  EXPECT_EQ(luckPillar(jiaZi, false, 1), guiHai);
  EXPECT_EQ(luckPillar(guiHai, true, 1), jiaZi);
  EXPECT_EQ(calendar::pillarText(luckPillar(jiaZi, true, 10)), "甲戌");
  EXPECT_EQ(calendar::pillarText(luckPillar(jiaZi, false, 10)), "甲寅");
}

TEST(Luck, OnlyMaleAndFemaleHaveLuck) {
  EXPECT_EQ(sexOf("男"), Sex::Male);
  EXPECT_EQ(sexOf("女"), Sex::Female);
  for (const char* other : {"", "男 ", "M", "未知", "男女"}) EXPECT_FALSE(sexOf(other)) << other;
}

}  // namespace
}  // namespace bazi::timing
