// The timing facts of a record: the luck it allows, why its start is unknown,
// the 大运 of a year, a date without a time, and its dated events. Start years
// worked out by hand from the 节 instants of the project's calendar.

#include "timing/record_timing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "timing/cycle.h"

namespace bazi::timing {
namespace {

using Knowledge = YearLuck::Knowledge;

constexpr std::string_view kStems = "甲乙丙丁戊己庚辛壬癸";
constexpr std::string_view kBranches = "子丑寅卯辰巳午未申酉戌亥";

// The chart of "辛巳 甲午 癸亥 癸丑" (GBK, two bytes a character).
calendar::FourPillars chartOf(std::string_view text) {
  calendar::FourPillars chart;
  calendar::Pillar* pillars[] = {&chart.year, &chart.month, &chart.day, &chart.hour};
  for (int k = 0; k < 4; ++k) {
    const std::string_view pillar = text.substr(static_cast<size_t>(k) * 5, 4);
    pillars[k]->stem = static_cast<int>(kStems.find(pillar.substr(0, 2)) / 2);
    pillars[k]->branch = static_cast<int>(kBranches.find(pillar.substr(2, 2)) / 2);
  }
  return chart;
}

TimingInput input(const char* chart, const char* birth, const char* gender) {
  TimingInput in;
  in.chart = chartOf(chart);
  in.birth = birth;
  in.gender = gender;
  return in;
}

std::string pillarAt(const RecordTiming& timing, int year) {
  const YearLuck luck = timing.luckIn(year);
  return luck.knowledge == Knowledge::Pillar ? calendar::pillarText(luck.pillar) : "";
}

TEST(RecordTiming, ABirthWithItsTime) {
  // 辛巳 man, backward from 芒种 2001-06-05 22:53:47: 7 y 8 m 20 d, 交运
  // 2009-03-20 (the luck tests work it out).
  TimingReader reader;
  const RecordTiming timing = reader.read(input("辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "男"));
  EXPECT_EQ(timing.state(), LuckState::Known);
  EXPECT_TRUE(timing.hasSequence());
  EXPECT_TRUE(timing.hasStart());
  EXPECT_FALSE(timing.forward());
  EXPECT_EQ(calendar::pillarText(timing.monthPillar()), "甲午");
  EXPECT_EQ(calendar::pillarText(timing.luckPillar(1)), "癸巳");
  EXPECT_EQ(calendar::pillarText(timing.luckPillar(10)), "甲申");
  EXPECT_EQ(timing.firstStartYear(), 2009);
  EXPECT_EQ(timing.lastStartYear(), 2009);
  EXPECT_EQ(timing.luckIn(2008).knowledge, Knowledge::BeforeStart);
  EXPECT_EQ(timing.luckIn(2009).step, 1);
  EXPECT_EQ(pillarAt(timing, 2009), "癸巳");
  EXPECT_EQ(pillarAt(timing, 2018), "癸巳");
  EXPECT_EQ(pillarAt(timing, 2019), "壬辰");
  EXPECT_EQ(timing.luckIn(2019).step, 2);

  const std::optional<Luck> luck =
      reader.timedLuck(input("辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "男"));
  ASSERT_TRUE(luck);
  EXPECT_EQ(luck->span, (LuckSpan{7, 8, 20, 0}));
  EXPECT_EQ(luck->startYear(1), 2009);
}

TEST(RecordTiming, UnknownStartsAndTheirReasons) {
  struct UnknownCase {
    const char* name;
    const char* chart;
    const char* birth;
    const char* gender;
    LuckState state;
  };
  const UnknownCase kCases[] = {
      {"a lunar date", "辛巳 甲午 癸亥 癸丑", "二〇〇一年五月初九", "男",
       LuckState::UnreadableDate},
      {"a two-digit year", "辛巳 甲午 癸亥 癸丑", "01-06-29 02:30", "男",
       LuckState::UnreadableDate},
      {"no date", "辛巳 甲午 癸亥 癸丑", "", "女", LuckState::UnreadableDate},
      {"an impossible date", "辛巳 甲午 癸亥 癸丑", "2001-06-31 02:30", "男",
       LuckState::UnreadableDate},
      {"no sex", "辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "", LuckState::NoSex},
      {"a sex neither 男 nor 女", "辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "未知",
       LuckState::NoSex},
      {"another month pillar", "辛巳 癸巳 癸亥 癸丑", "2001-06-29 02:30", "男",
       LuckState::ChartMismatch},
      {"another year pillar", "庚辰 甲午 癸亥 癸丑", "2001-06-29 02:30", "男",
       LuckState::ChartMismatch},
      // 芒种 2001 fell at 22:53:47: the day's first minute casts 癸巳, its last 甲午.
      {"a date alone on a 节 day, the later month", "辛巳 甲午 庚子 丙子", "2001-06-05", "男",
       LuckState::ChartMismatch},
      {"a date alone on a 节 day, the earlier month", "辛巳 癸巳 己亥 庚午", "2001-06-05", "男",
       LuckState::ChartMismatch},
  };
  TimingReader reader;
  for (const UnknownCase& c : kCases) {
    const RecordTiming timing = reader.read(input(c.chart, c.birth, c.gender));
    EXPECT_EQ(timing.state(), c.state) << c.name;
    EXPECT_FALSE(timing.hasStart()) << c.name;
    EXPECT_EQ(timing.hasSequence(), c.state != LuckState::NoSex) << c.name;
    for (int year : {1990, 2001, 2009, 2030}) {
      EXPECT_EQ(timing.luckIn(year).knowledge, Knowledge::Unknown) << c.name << " " << year;
    }
    EXPECT_FALSE(reader.timedLuck(input(c.chart, c.birth, c.gender))) << c.name;
  }
}

TEST(RecordTiming, AChartThatIsNoChartHasNoLuck) {
  TimingReader reader;
  TimingInput noChart = input("辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "男");
  noChart.chart.reset();
  EXPECT_EQ(reader.read(noChart).state(), LuckState::NoChart);
  // 甲丑 is no pillar of the cycle.
  const RecordTiming mixed = reader.read(input("辛巳 甲午 甲丑 癸丑", "2001-06-29 02:30", "男"));
  EXPECT_EQ(mixed.state(), LuckState::NoChart);
  EXPECT_FALSE(mixed.hasSequence());
  EXPECT_EQ(mixed.luckIn(2010).knowledge, Knowledge::Unknown);
}

// The luck reads the year and month pillars alone: a chart without its hour
// has the luck its birth fixes; an hour that is some other text is no chart.
TEST(RecordTiming, AChartOfThreePillarsHasTheLuckItsBirthFixes) {
  TimingReader reader;
  TimingInput three = input("辛巳 甲午 癸亥 癸丑", "2001年6月29日", "男");
  three.chart->hour = kUnknownHour;
  const RecordTiming timing = reader.read(three);
  EXPECT_EQ(timing.state(), LuckState::DateOnly);
  EXPECT_EQ(timing.firstStartYear(), 2009);
  EXPECT_EQ(timing.lastStartYear(), 2009);
  EXPECT_EQ(pillarAt(timing, 2010), "癸巳");
  three.birth = "2001-06-29 02:30";
  EXPECT_EQ(reader.read(three).state(), LuckState::Known);
  three.chart->hour = calendar::Pillar{0, 1};  // 甲丑
  EXPECT_EQ(reader.read(three).state(), LuckState::NoChart);
}

TEST(RecordTiming, ADateAloneOnAnOrdinaryDayIsKnownWhereItsTwoStartsAgree) {
  // 辛巳 man, backward from 芒种 2001-06-05 22:53:47 to 2001-07-01.
  // 00:00: 26 days, 时辰 0 − 11 < 0: 25 days 1 时辰 = 8 y 4 m 10 d: 2009-11-11.
  // 23:59: 26 days, 时辰 11 − 11: 8 y 8 m: 2010-03-01.
  TimingReader reader;
  const RecordTiming timing = reader.read(input("辛巳 甲午 乙丑 壬午", "2001-07-01", "男"));
  EXPECT_EQ(timing.state(), LuckState::DateOnly);
  EXPECT_TRUE(timing.hasStart());
  EXPECT_EQ(timing.firstStartYear(), 2009);
  EXPECT_EQ(timing.lastStartYear(), 2010);
  EXPECT_EQ(timing.luckIn(2008).knowledge, Knowledge::BeforeStart);
  EXPECT_EQ(timing.luckIn(2009).knowledge, Knowledge::Unknown);
  EXPECT_EQ(pillarAt(timing, 2010), "癸巳");
  EXPECT_EQ(pillarAt(timing, 2018), "癸巳");
  EXPECT_EQ(timing.luckIn(2019).knowledge, Knowledge::Unknown);
  EXPECT_EQ(pillarAt(timing, 2020), "壬辰");
  EXPECT_FALSE(reader.timedLuck(input("辛巳 甲午 乙丑 壬午", "2001-07-01", "男")));

  // 2001-06-29: 00:00 gives 7 y 8 m 10 d (2009-03-10), 23:59 8 y (2009-06-29):
  // one start year, every year known.
  const RecordTiming sameYear = reader.read(input("辛巳 甲午 癸亥 癸丑", "2001年6月29日", "男"));
  EXPECT_EQ(sameYear.state(), LuckState::DateOnly);
  EXPECT_EQ(sameYear.firstStartYear(), 2009);
  EXPECT_EQ(sameYear.lastStartYear(), 2009);
  EXPECT_EQ(pillarAt(sameYear, 2009), "癸巳");
}

TEST(RecordTiming, EventsAreDatedByTheirText) {
  TimingInput in = input("辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "男");
  in.events = {"2010年参军", "", "25岁结婚", "二〇二〇年结婚", "１９９９年"};
  TimingReader reader;
  const RecordTiming timing = reader.read(in);
  EXPECT_EQ(timing.eventYear(1), 2010);
  EXPECT_EQ(timing.eventYear(2), 0);
  EXPECT_EQ(timing.eventYear(3), 0);
  EXPECT_EQ(timing.eventYear(4), 2020);
  EXPECT_EQ(timing.eventYear(5), 1999);
  EXPECT_EQ(calendar::pillarText(yearPillar(timing.eventYear(1))), "庚寅");
  EXPECT_EQ(pillarAt(timing, timing.eventYear(1)), "癸巳");
  EXPECT_EQ(pillarAt(timing, timing.eventYear(4)), "壬辰");
  EXPECT_EQ(timing.luckIn(timing.eventYear(5)).knowledge, Knowledge::BeforeStart);

  // Events are dated whatever the luck.
  in.gender = "";
  EXPECT_EQ(reader.read(in).eventYear(4), 2020);
}

TEST(RecordTiming, ATableKeepsEachRecordInOrder) {
  TimingTable table;
  table.append(input("辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "男"));
  table.append(input("辛巳 甲午 癸亥 癸丑", "2001-06-29 02:30", "女"));
  ASSERT_EQ(table.recordCount(), 2u);
  EXPECT_FALSE(table.at(1).forward());
  EXPECT_TRUE(table.at(2).forward());
  EXPECT_EQ(table.at(2).firstStartYear(), 2004);
  table.clear();
  EXPECT_EQ(table.recordCount(), 0u);
}

}  // namespace
}  // namespace bazi::timing
