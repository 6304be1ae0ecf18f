// Reading one chart for its view, through the real calculator library: the
// pillars, the counts a practitioner would write down, and the texts that are
// no chart at all.

#include "reading/chart_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "tarnel_calculator.h"

namespace bazi {
namespace {

std::map<std::string, int> onChart(const std::vector<ReadCount>& counts) {
  std::map<std::string, int> nonZero;
  for (const ReadCount& c : counts) {
    if (c.onChart != 0) nonZero[c.subject] = c.onChart;
  }
  return nonZero;
}

std::map<std::string, int> amongHidden(const std::vector<ReadCount>& counts) {
  std::map<std::string, int> nonZero;
  for (const ReadCount& c : counts) {
    if (c.amongHidden != 0) nonZero[c.subject] = c.amongHidden;
  }
  return nonZero;
}

class ChartReadingTest : public ::testing::Test {
 protected:
  ChartReading read(const std::string& text, bool swap = false) {
    return readChart(analysis, calculator, text, "男", swap);
  }
  TarnelCalculator calculator;
  ChartAnalysis analysis;
};

TEST_F(ChartReadingTest, PillarsHoldStemBranchAndHiddenStemsWithTheirTenGods) {
  const ChartReading r = read("甲子 乙丑　丙寅 丁卯");
  ASSERT_TRUE(r.readable);
  EXPECT_EQ(r.pillars[0].stem.character, "甲");
  EXPECT_EQ(r.pillars[0].stem.element, "木");
  EXPECT_EQ(r.pillars[0].stem.tenGod, "偏印");
  EXPECT_EQ(r.pillars[0].branch.character, "子");
  EXPECT_EQ(r.pillars[0].branch.element, "水");
  ASSERT_EQ(r.pillars[0].hiddenStems.size(), 1u);
  EXPECT_EQ(r.pillars[0].hiddenStems[0].character, "癸");
  EXPECT_EQ(r.pillars[0].hiddenStems[0].tenGod, "正官");
  ASSERT_EQ(r.pillars[1].hiddenStems.size(), 3u);
  EXPECT_EQ(r.pillars[1].hiddenStems[2].character, "辛");
  EXPECT_EQ(r.pillars[1].hiddenStems[2].tenGod, "正财");
  EXPECT_EQ(r.pillars[2].stem.character, "丙");
  EXPECT_EQ(r.pillars[3].branch.character, "卯");
  EXPECT_EQ(r.pillars[3].hiddenStems.size(), 1u);
}

TEST_F(ChartReadingTest, CountsOverTheChartAndTheHiddenStems) {
  const ChartReading r = read("甲子乙丑丙寅丁卯");
  ASSERT_TRUE(r.readable);
  ASSERT_EQ(r.elements.size(), 5u);
  EXPECT_EQ(r.elements[0].subject, "金");  // in the order of the element list
  using Counts = std::map<std::string, int>;
  EXPECT_EQ(onChart(r.elements), (Counts{{"水", 1}, {"木", 4}, {"火", 2}, {"土", 1}}));
  EXPECT_EQ(amongHidden(r.elements),
            (Counts{{"金", 1}, {"水", 2}, {"木", 2}, {"火", 1}, {"土", 2}}));
  ASSERT_EQ(r.tenGods.size(), 10u);
  // The day stem is the reference and not counted.
  EXPECT_EQ(onChart(r.tenGods),
            (Counts{{"偏印", 2}, {"正印", 2}, {"劫财", 1}, {"偏官", 1}, {"伤官", 1}}));
  EXPECT_EQ(amongHidden(r.tenGods), (Counts{{"正官", 2},
                                            {"伤官", 1},
                                            {"正财", 1},
                                            {"偏印", 1},
                                            {"比肩", 1},
                                            {"食神", 1},
                                            {"正印", 1}}));
}

TEST_F(ChartReadingTest, TheSwapBoxTurnsTheTenGodsOfWuAsTheQueryDoes) {
  // 午 against the day stem 戊: yang by its order, yin by its main hidden stem 丁.
  EXPECT_EQ(read("甲午丙寅戊辰庚申", false).pillars[0].branch.tenGod, "偏印");
  EXPECT_EQ(read("甲午丙寅戊辰庚申", true).pillars[0].branch.tenGod, "正印");
  EXPECT_EQ(read("甲午丙寅戊辰庚申", true).pillars[0].stem.tenGod, "偏官");
}

TEST_F(ChartReadingTest, EachPillarHasTheNaYinOfItsStemAndBranch) {
  const ChartReading r = read("甲子 乙丑 丙寅 丁卯");
  ASSERT_TRUE(r.readable);
  EXPECT_EQ(r.pillars[0].naYin, "海中金");
  EXPECT_EQ(r.pillars[1].naYin, "海中金");
  EXPECT_EQ(r.pillars[2].naYin, "炉中火");
  EXPECT_EQ(r.pillars[3].naYin, "炉中火");
  // A stem and branch of mixed polarity read, but are no pillar of the cycle.
  const ChartReading mixed = read("甲丑 乙丑 丙寅 丁卯");
  ASSERT_TRUE(mixed.readable);
  EXPECT_EQ(mixed.pillars[0].naYin, "");
  EXPECT_EQ(mixed.pillars[1].naYin, "海中金");
}

// 李四: 丙寅 戊戌 庚午 壬午, day stem 庚. 寅午戌 twice (with 年 and 日 or 时),
// each half of it, the 寅戌 without its 午, 午午, and 丙壬 on the stems.
TEST_F(ChartReadingTest, RelationsAndStagesAreThoseOfTheRuleSheet) {
  const ChartReading r = read("丙寅 戊戌 庚午 壬午");
  ASSERT_TRUE(r.readable);
  const std::vector<ReadRelation> expected = {
      {"天干相冲", {0, 3}, ""}, {"三合", {0, 1, 2}, "火"}, {"三合", {0, 1, 3}, "火"},
      {"半合", {0, 2}, "火"},   {"半合", {0, 3}, "火"},    {"半合", {1, 2}, "火"},
      {"半合", {1, 3}, "火"},   {"拱合", {0, 1}, "火"},    {"自刑", {2, 3}, ""}};
  EXPECT_EQ(r.relations, expected);
  const char* const dayStemStages[] = {"绝", "衰", "沐浴", "沐浴"};
  const char* const ownStages[] = {"长生", "墓", "沐浴", "胎"};  // 戊 on 戌 as 丙
  for (size_t p = 0; p < 4; ++p) {
    EXPECT_EQ(r.pillars[p].dayStemStage, dayStemStages[p]) << p;
    EXPECT_EQ(r.pillars[p].ownStage, ownStages[p]) << p;
  }
  // Stem and branch of mixed polarity: read, but no pillar of the cycle.
  const ChartReading mixed = read("甲丑 乙丑 丙寅 丁卯");
  ASSERT_TRUE(mixed.readable);
  EXPECT_TRUE(mixed.relations.empty());
  EXPECT_EQ(mixed.pillars[2].dayStemStage, "");
  EXPECT_EQ(mixed.pillars[2].ownStage, "");
}

TEST_F(ChartReadingTest, ShenshaStandOnThePillarsThatCarryThem) {
  // Year branch 子 (申子辰) has its 驿马 on 寅, the day branch here.
  const ChartReading r = read("甲子乙丑丙寅丁卯");
  const auto carries = [&](int pillar, const std::string& shensha) {
    const auto& names = r.pillars[pillar].shensha;
    return std::find(names.begin(), names.end(), shensha) != names.end();
  };
  EXPECT_TRUE(carries(2, "驿马"));
  EXPECT_FALSE(carries(0, "驿马"));
  EXPECT_FALSE(carries(1, "驿马"));
  EXPECT_FALSE(carries(3, "驿马"));
}

TEST_F(ChartReadingTest, TextsThatAreNoChartAreNotRead) {
  struct Case {
    const char* name;
    const char* text;
  } const cases[] = {
      {"empty", ""},
      {"seven characters", "甲子乙丑丙寅丁"},
      {"a branch in a stem's place", "子甲乙丑丙寅丁卯"},
      {"a stem in a branch's place", "甲乙乙丑丙寅丁卯"},
      {"a letter shifts the characters", "甲子x乙丑丙寅丁卯"},
      {"no stems or branches", "张三李四王五赵六"},
      {"a lone byte at the end", "甲子乙丑丙寅丁\xB3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartReading r = read(c.text);
    EXPECT_FALSE(r.readable);
    EXPECT_TRUE(r.elements.empty());
  }
}

}  // namespace
}  // namespace bazi
