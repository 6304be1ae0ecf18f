// The field 时辰 through the query on both readers (every chart decomposed,
// and read through the chart index) and through the live count: 已知 keeps
// the charts of four pillars, 不详 those of three, 全部 every chart; joined
// by "and" with the rows and the information fields.

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#include "conditions/condition_panel.h"
#include "query/live_count.h"
#include "query_sides.h"
#include "result_names.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

using testing::resultNames;
using testing::Side;

ChartRecord person(const std::string& name, const std::string& sex, const std::string& chart) {
  ChartRecord record;
  record[0] = name;
  record[kGenderField] = sex;
  record[kChartField] = chart;
  return record;
}

const std::vector<ChartRecord> kCharts = {
    person("四柱男", "男", "庚午 甲子 甲子 庚寅"),
    person("三柱男", "男", "甲子 庚午 丙寅"),
    person("四柱女", "女", "甲子 乙丑 丙寅 丁未"),
    person("三柱女", "女", "戊辰 乙卯 己巳"),
    person("无八字", "女", ""),
};

struct HourCase {
  const char* what;
  HourChoice hour;
  bool branchZi;    // adds the row D1: 子 anywhere, at least once
  const char* sex;  // the information field 性别, "-" for none
  std::vector<std::string> matches;
  int conditions;
};

const HourCase kCases[] = {
    {"已知 alone", HourChoice::Known, false, "-", {"四柱男", "四柱女"}, 1},
    {"不详 alone", HourChoice::Unknown, false, "-", {"三柱男", "三柱女"}, 1},
    {"全部 alone is no condition", HourChoice::All, false, "-", {}, 0},
    {"全部 with a row", HourChoice::All, true, "-", {"四柱男", "三柱男", "四柱女"}, 1},
    {"已知 with a row", HourChoice::Known, true, "-", {"四柱男", "四柱女"}, 2},
    {"不详 with a row", HourChoice::Unknown, true, "-", {"三柱男"}, 2},
    {"不详 with 性别", HourChoice::Unknown, false, "女", {"三柱女"}, 2},
    {"已知 with a row and 性别", HourChoice::Known, true, "男", {"四柱男"}, 3},
};

ConditionPanel panelOf(const HourCase& c) {
  ConditionPanel panel;
  panel.hour = c.hour;
  testing::addZiAnywhereAndSex(panel, c.branchZi, c.sex);
  return panel;
}

TEST(HourChoiceQuery, KeepsChartsByTheirHourOnBothReaders) {
  TarnelCalculator calculator;
  Side decomposed(kCharts), indexed(kCharts);
  for (const HourCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const ConditionPanel panel = panelOf(c);
    EXPECT_EQ(panel.conditionCount(), c.conditions);
    expectBothReadersFind(decomposed, indexed, panel, calculator, c.matches);
  }
}

TEST(HourChoiceQuery, TheLiveCountAgreesWithTheQuery) {
  TarnelCalculator calculator;
  Side decomposed(kCharts), indexed(kCharts);
  indexed.workspace.index.build(indexed.workspace.records);
  for (const HourCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const ConditionPanel panel = panelOf(c);
    for (Side* side : {&decomposed, &indexed}) {
      const std::optional<LiveCount> count =
          liveCountOf(side->workspace, panel, calculator, std::stop_token(), 1, nullptr);
      ASSERT_TRUE(count.has_value());
      EXPECT_EQ(count->matches, c.matches.size());
    }
  }
}

// When nothing matches, what removing a row would give still keeps 时辰.
TEST(HourChoiceQuery, ARemovalStillKeepsTheHour) {
  TarnelCalculator calculator;
  Side side(kCharts);
  ConditionPanel panel = panelOf({"", HourChoice::Unknown, true, "女", {}, 3});
  const std::optional<LiveCount> count =
      liveCountOf(side.workspace, panel, calculator, std::stop_token(), 1, nullptr);
  ASSERT_TRUE(count.has_value());
  EXPECT_EQ(count->matches, 0u);
  ASSERT_EQ(count->conditions.size(), 2u);      // the row and 性别; 时辰 counts in the total
  EXPECT_EQ(count->conditions[0].without, 1u);  // 不详 and 女: 三柱女
  EXPECT_EQ(count->conditions[1].without, 1u);  // 不详 and 子: 三柱男
}

}  // namespace
}  // namespace bazi
