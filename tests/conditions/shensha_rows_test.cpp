// Group H: a shensha row's position and count against charts the real
// calculator reads. The pillars each chart carries are worked out by hand in
// the comments.

#include <gtest/gtest.h>

#include "row_cases.h"

namespace bazi::testing {
namespace {

// 天乙贵人 on 日 (one pillar); 咸池 on 日 and 时 (two).
constexpr std::string_view kNobleDay = "甲子 丙寅 丁酉 庚午";
// 将星 on all four pillars.
constexpr std::string_view kFourGenerals = "甲子 丙子 戊子 庚子";
// 将星 on none.
constexpr std::string_view kNoGeneral = "甲子 丙寅 丙寅 丙寅";
// 元辰: 未 (月) for a man, 巳 (日 时) for a woman.
constexpr std::string_view kYuanChen = "甲子 辛未 丁巳 乙巳";
// 禄神 on 日 alone: a 甲寅 day carries its own.
constexpr std::string_view kOwnProsperity = "丙子 丙子 甲寅 丙子";
// 羊刃 and 红艳煞 on all four pillars.
constexpr std::string_view kFourBlades = "壬子 壬子 壬子 壬子";
// 魁罡 on the day pillar, the only place it can stand.
constexpr std::string_view kKuiGangDay = "甲子 丙寅 庚辰 丙子";
// 庚辰 throughout: still 魁罡 on the day pillar alone.
constexpr std::string_view kKuiGangEverywhere = "庚辰 庚辰 庚辰 庚辰";
// A 戊寅 day in a 午 month: out of 天赦's season.
constexpr std::string_view kPardonOutOfSeason = "甲子 庚午 戊寅 甲子";
// 劫煞 on 年 (through the day 子), 月 and 时 (through the year 巳).
constexpr std::string_view kRobbery = "乙巳 丙寅 甲子 丙寅";
// 红鸾 on 月 日 时, never on the year pillar.
constexpr std::string_view kRedPhoenix = "甲子 丁卯 乙卯 己卯";
// 孤辰 on 月 and 日.
constexpr std::string_view kLonely = "乙巳 甲申 丙申 丙子";
// Three pillars only: no shensha anywhere.
constexpr std::string_view kShort = "甲子 丙子 戊子";

struct ShenshaRowCase {
  const char* what;
  std::string_view chart;
  std::string_view gender;
  std::string_view subject;
  std::string_view position;
  std::string_view count;
  bool satisfied;
};

const ShenshaRowCase kCases[] = {
    {"free position, exact count", kNobleDay, "男", "天乙贵人", "不固定", "1", true},
    {"free position, count 0 of a star that is there", kNobleDay, "男", "天乙贵人", "不固定", "0",
     false},
    {"on its pillar", kNobleDay, "男", "天乙贵人", "日柱", "非0", true},
    {"not on the asked pillar", kNobleDay, "男", "天乙贵人", "年柱", "非0", false},
    {"fixed position with count 0 never holds", kNobleDay, "男", "天乙贵人", "日柱", "0", false},
    {"the count is over the whole chart", kNobleDay, "男", "咸池", "时柱", "2", true},
    {"not the count at the position", kNobleDay, "男", "咸池", "时柱", "1", false},
    {"at most one of two", kNobleDay, "男", "咸池", "不固定", "<=1", false},
    {"at least two", kNobleDay, "男", "咸池", "不固定", ">=2", true},
    {"not two of two", kNobleDay, "男", "咸池", "不固定", "非2", false},
    {"four pillars", kFourGenerals, "男", "将星", "不固定", "4", true},
    {"at least four", kFourGenerals, "男", "将星", "年柱", ">=4", true},
    {"5 never holds", kFourGenerals, "男", "将星", "不固定", "5", false},
    {"6 never holds", kFourGenerals, "男", "将星", "不固定", "6", false},
    {">=5 never holds", kFourGenerals, "男", "将星", "不固定", ">=5", false},
    {"非5 always holds", kFourGenerals, "男", "将星", "不固定", "非5", true},
    {"非6 always holds", kNoGeneral, "男", "将星", "不固定", "非6", true},
    {"<=5 always holds", kFourGenerals, "男", "将星", "不固定", "<=5", true},
    {"<=6 always holds", kNoGeneral, "男", "将星", "不固定", "<=6", true},
    {">=0 always holds", kNoGeneral, "男", "将星", "不固定", ">=0", true},
    {"absent: count 0", kNoGeneral, "男", "将星", "不固定", "0", true},
    {"absent: not 非0", kNoGeneral, "男", "将星", "不固定", "非0", false},
    {"absent: no pillar", kNoGeneral, "男", "将星", "时柱", ">=0", false},
    {"a man's 元辰 on the month", kYuanChen, "男", "元辰", "月柱", "1", true},
    {"a woman's not on the month", kYuanChen, "女", "元辰", "月柱", "非0", false},
    {"a woman's on day and hour", kYuanChen, "女", "元辰", "日柱", "2", true},
    {"unknown sex: no 元辰", kYuanChen, "", "元辰", "不固定", "0", true},
    {"unknown sex: not 非0", kYuanChen, "-", "元辰", "不固定", "非0", false},
    {"the others ignore the sex", kNobleDay, "", "天乙贵人", "日柱", "1", true},
    {"its own 禄 on the day", kOwnProsperity, "男", "禄神", "日柱", "1", true},
    {"禄 on no other pillar", kOwnProsperity, "男", "禄神", "年柱", "非0", false},
    {"羊刃 on all four", kFourBlades, "男", "羊刃", "时柱", "4", true},
    {"红艳煞 at least four", kFourBlades, "男", "红艳煞", "不固定", ">=4", true},
    {"a day star on its day", kKuiGangDay, "男", "魁罡", "日柱", "1", true},
    {"a day star: 非0", kKuiGangDay, "男", "魁罡", "不固定", "非0", true},
    {"a day star: >=1", kKuiGangDay, "男", "魁罡", "不固定", ">=1", true},
    {"a day star never twice", kKuiGangEverywhere, "男", "魁罡", "不固定", ">=2", false},
    {"a day star once, wherever its pillar stands", kKuiGangEverywhere, "男", "魁罡", "不固定", "1",
     true},
    {"a day star never on the year", kKuiGangEverywhere, "男", "魁罡", "年柱", "非0", false},
    {"a day star never on the hour", kKuiGangEverywhere, "男", "魁罡", "时柱", ">=0", false},
    {"天赦 out of its season", kPardonOutOfSeason, "男", "天赦", "不固定", "0", true},
    {"天赦 out of its season: not on the day", kPardonOutOfSeason, "男", "天赦", "日柱", "非0",
     false},
    {"劫煞 on the year through the day", kRobbery, "男", "劫煞", "年柱", "3", true},
    {"劫煞 not on the day", kRobbery, "男", "劫煞", "日柱", ">=0", false},
    {"红鸾 on three pillars", kRedPhoenix, "男", "红鸾", "不固定", "3", true},
    {"红鸾 never on the year", kRedPhoenix, "男", "红鸾", "年柱", ">=0", false},
    {"孤辰 ignores the sex", kLonely, "", "孤辰", "月柱", "2", true},
    {"three pillars: 将星 on all three", kShort, "男", "将星", "不固定", "3", true},
    {"three pillars: never on the hour", kShort, "男", "将星", "时柱", ">=0", false},
    {"five pillars: no chart", "甲子 丙子 戊子 庚子 壬子", "男", "将星", "不固定", "0", true},
    {"empty chart: count 0", "", "男", "空亡", "不固定", "0", true},
    {"stray byte: count 0", "甲子 丙子 戊子 庚x子", "男", "将星", "不固定", "0", true},
};

ConditionRow shenshaRow(const ShenshaRowCase& c) {
  ConditionPanel panel;
  setRowChoice(panel, Group::Shensha, 1, RowField::Subject, c.subject);
  setRowChoice(panel, Group::Shensha, 1, RowField::Position, c.position);
  setRowChoice(panel, Group::Shensha, 1, RowField::Count, c.count);
  return panel.row(Group::Shensha, 1);
}

TEST(ShenshaRows, PositionThenCountOverTheWholeChart) {
  for (const ShenshaRowCase& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + " [" + gbk::toUtf8(c.chart) + "]");
    const ChartAnalysis analysis = decomposed(c.chart);
    const std::string gender(c.gender);
    EXPECT_EQ(rowSatisfied(Group::Shensha, shenshaRow(c), analysis, gender, calculator()),
              c.satisfied);
    if (const auto indexed = indexedOutcome(Group::Shensha, shenshaRow(c), c.chart, gender)) {
      EXPECT_EQ(indexed->satisfied, c.satisfied) << "read from the shape tables";
    }
  }
}

// The chart text alone gives the same pillars as the decomposed chart.
TEST(ShenshaRows, AChartTextAloneAnswersAsTheAnalysis) {
  for (const ShenshaRowCase& c : kCases) {
    const ChartAnalysis analysis = decomposed(c.chart);
    const std::string subject(c.subject);
    EXPECT_EQ(shenshaPillars(calculator(), c.chart, c.gender, subject),
              shenshaPillars(calculator(), analysis, std::string(c.gender), subject))
        << c.what;
  }
}

TEST(ShenshaRows, SelectionsOutsideTheirListsFail) {
  const ChartAnalysis analysis = decomposed(kFourGenerals);
  ASSERT_EQ(shenshaPillars(calculator(), analysis, "男", "将星").count(), 4u);
  const ConditionRow rows[] = {
      {.subject = 34, .position = 0, .count = 14},  // ShenshaList has 34 items
      {.subject = -1, .position = 0, .count = 14},
      {.subject = 0, .position = 0, .count = 14},  // not set
      {.subject = 7, .position = 5, .count = 14},  // PillarPositionList has 5
      {.subject = 7, .position = -1, .count = 14},
      {.subject = 7, .position = 0, .count = 26},  // CountList6 has 26
      {.subject = 7, .position = 0, .count = -1},
  };
  for (const ConditionRow& row : rows) {
    ChartAnalysis copy = analysis;
    EXPECT_FALSE(rowSatisfied(Group::Shensha, row, copy, "男", calculator()))
        << row.subject << " " << row.position << " " << row.count;
    EXPECT_FALSE(indexedOutcome(Group::Shensha, row, kFourGenerals, "男")->satisfied)
        << row.subject << " " << row.position << " " << row.count;
  }
}

}  // namespace
}  // namespace bazi::testing
