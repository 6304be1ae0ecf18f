// The 大运 and 流年事件 sections of a chart's view, on a record worked out by
// hand: 辛巳 甲午 癸亥 癸丑, a man born 2001-06-29 02:30, backward from 甲午,
// 7 years 8 months 20 days to 交运 2009-03-20 02:30 (the timing tests work
// it out); day stem 癸, day branch 亥.

#include "reading/luck_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/chart_record.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

ChartRecord recordOf(const char* birth, const char* gender) {
  ChartRecord record;
  record[kChartField] = "辛巳 甲午 癸亥 癸丑";
  record[kBirthField] = birth;
  record[kGenderField] = gender;
  record[kFirstEventField] = "1999年参军";
  record[kFirstEventField + 1] = "结婚";
  record[kFirstEventField + 3] = "2010年结婚";
  return record;
}

TarnelCalculator& calculator() {
  static TarnelCalculator instance;
  return instance;
}

TEST(LuckReading, AKnownBirth) {
  const LuckReading luck = readLuck(recordOf("2001-06-29 02:30", "男"), calculator(), false, 2020);
  EXPECT_EQ(luck.note, "");
  EXPECT_FALSE(luck.forward);
  EXPECT_EQ(luck.span, "7年8个月20天起运");
  EXPECT_EQ(luck.handover, "2009-03-20 02:30");
  ASSERT_EQ(luck.pillars.size(), 10u);
  const LuckPillarReading& first = luck.pillars[0];
  EXPECT_EQ(first.pillar, "癸巳");
  EXPECT_EQ(first.startYear, 2009);
  EXPECT_EQ(first.startAge, 9);
  EXPECT_EQ(first.stemTenGod, "比肩");
  EXPECT_FALSE(first.current);
  EXPECT_EQ(luck.pillars[1].pillar, "壬辰");
  EXPECT_EQ(luck.pillars[1].stemTenGod, "劫财");
  EXPECT_EQ(luck.pillars[1].branchTenGod, "正官");
  EXPECT_TRUE(luck.pillars[1].current);  // 2020 lies in 2019–2028
  EXPECT_EQ(luck.pillars[9].pillar, "甲申");
  EXPECT_EQ(luck.pillars[9].startYear, 2099);

  // The 流年 of 2019–2028, the years of 壬辰.
  ASSERT_EQ(luck.years.size(), 10u);
  EXPECT_EQ(luck.years[0].year, 2019);
  EXPECT_EQ(luck.years[0].yearPillar, "己亥");
  EXPECT_EQ(luck.years[0].luckPillar, "壬辰");
  EXPECT_EQ(luck.years[1].yearPillar, "庚子");
  EXPECT_EQ(luck.years[1].yearStemTenGod, "正印");
  EXPECT_EQ(luck.years[9].year, 2028);
  EXPECT_EQ(luck.years[9].yearPillar, "戊申");
  EXPECT_TRUE(
      readLuck(recordOf("2001-06-29 02:30", "男"), calculator(), false, 2000).years.empty());

  ASSERT_EQ(luck.events.size(), 3u);  // the blank ones are left out
  const EventReading& enlisted = luck.events[0];
  EXPECT_EQ(enlisted.year, 1999);
  EXPECT_EQ(enlisted.yearPillar, "己卯");
  EXPECT_EQ(enlisted.yearStemTenGod, "偏官");
  EXPECT_EQ(enlisted.yearBranchTenGod, "食神");
  EXPECT_EQ(enlisted.yearWithDayBranch, std::vector<std::string>{"半合"});
  EXPECT_EQ(enlisted.luckPillar, "");
  EXPECT_EQ(enlisted.luckNote, "起运前");
  EXPECT_EQ(luck.events[1].text, "结婚");
  EXPECT_EQ(luck.events[1].year, 0);
  const EventReading& married = luck.events[2];
  EXPECT_EQ(married.yearPillar, "庚寅");
  EXPECT_EQ(married.yearWithDayBranch, (std::vector<std::string>{"地支六合", "六破"}));
  EXPECT_EQ(married.luckPillar, "癸巳");
  EXPECT_EQ(married.luckWithDayBranch, std::vector<std::string>{"地支六冲"});
}

TEST(LuckReading, UnknownStartsSaidPlainly) {
  struct Case {
    const char* birth;
    const char* gender;
    const char* note;
    size_t pillars;
  };
  const Case cases[] = {
      {"2001-08-29 02:30", "男", "起运时间不明：八字与出生时间不符", 10},
      {"午时", "男", "起运时间不明：阳历生日不是可读的日期", 10},
      {"2001-06-29 02:30", "", "无大运：性别不是“男”或“女”", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const LuckReading luck = readLuck(recordOf(c.birth, c.gender), calculator(), false, 2020);
    EXPECT_EQ(luck.note, c.note);
    EXPECT_EQ(luck.pillars.size(), c.pillars);
    EXPECT_EQ(luck.span, "");
    if (c.pillars != 0) {
      EXPECT_EQ(luck.pillars[0].startYear, 0);
    }
    ASSERT_EQ(luck.events.size(), 3u);
    EXPECT_EQ(luck.events[2].yearPillar, "庚寅");
    EXPECT_EQ(luck.events[2].luckNote, "大运不明");
  }
}

// 结婚时间 is listed as the event 结婚 of its year, after the five, unless one
// of them already holds 结婚 that year.
TEST(LuckReading, TheMarriageDateIsAnEventOfItsYear) {
  ChartRecord record = recordOf("2001-06-29 02:30", "男");
  record[kMarriageDateField] = " 2012-05-01 ";
  LuckReading luck = readLuck(record, calculator(), false, 2020);
  ASSERT_EQ(luck.events.size(), 4u);
  EXPECT_EQ(luck.events[3].text, "结婚（结婚时间 2012-05-01）");
  EXPECT_EQ(luck.events[3].year, 2012);
  EXPECT_EQ(luck.events[3].yearPillar, "壬辰");

  record[kMarriageDateField] = "2010年";  // the year 流年事件4 marries in already
  luck = readLuck(record, calculator(), false, 2020);
  EXPECT_EQ(luck.events.size(), 3u);
  record[kMarriageDateField] = "不详";
  EXPECT_EQ(readLuck(record, calculator(), false, 2020).events.size(), 3u);
}

}  // namespace
}  // namespace bazi
