// Group I: relation rows against charts the real calculator reads, on the
// decomposed chart and from the shape tables. Every pair and triple named in
// the comments was worked out by hand from the rule sheet.

#include <gtest/gtest.h>

#include <string>

#include "conditions/panel_rules.h"
#include "row_cases.h"

namespace bazi::testing {
namespace {

// One kind between two pillars X and Y, and a filler pillar F that forms
// nothing with X, with Y or with itself (stems and branches checked against
// every table of the sheet).
struct PairKind {
  std::string_view kind;
  std::string_view x, y, filler;
  std::string_view element;  // what X and Y form ("-": none)
};

const PairKind kPairKinds[] = {
    // 甲己 合土; 子巳 nothing. F 丙戌: 丙 nothing with 甲 己; 戌 nothing with 子 巳.
    {"天干五合", "甲子", "己巳", "丙戌", "土"},
    // 甲庚 冲; 子子 nothing. F 丙戌: 丙庚 is no 冲 (七杀, not one of the four).
    {"天干相冲", "甲子", "庚子", "丙戌", "-"},
    // 午未 合土, nothing else; F 丙申: 申 nothing with 午 未 (巳午未 needs 巳).
    {"地支六合", "甲午", "乙未", "丙申", "土"},
    // 子午 冲; F 丁巳: 巳 nothing with 子 午.
    {"地支六冲", "甲子", "甲午", "丁巳", "-"},
    // 申子 半合 水 (生旺); F 丙戌: 戌 nothing with 申 子 (申酉戌 needs 酉).
    {"半合", "甲申", "甲子", "丙戌", "水"},
    // 申辰 拱合 水 (生墓, 子 missing); F 乙未: 未 nothing with 申 辰.
    {"拱合", "甲申", "甲辰", "乙未", "水"},
    // 子卯 相刑; F 丁巳: 巳 nothing with 子 卯.
    {"相刑", "甲子", "乙卯", "丁巳", "-"},
    // 辰辰 自刑; F 乙未: 未 nothing with 辰, 乙 nothing with 甲 丙.
    {"自刑", "甲辰", "丙辰", "乙未", "-"},
    // 子未 害; F 丁巳.
    {"六害", "甲子", "乙未", "丁巳", "-"},
    // 子酉 破; F 丙寅: 寅 nothing with 子 酉.
    {"六破", "甲子", "乙酉", "丙寅", "-"},
    // 寅丑 暗合; F 丁卯: 卯 nothing with 寅 丑.
    {"暗合", "甲寅", "乙丑", "丁卯", "-"},
};

// Three pillars forming a kind together, and a filler whose branch is none
// of the group's.
struct TripleKind {
  std::string_view kind;
  std::string_view x, y, z, filler;
  std::string_view element;
};

const TripleKind kTripleKinds[] = {
    {"三合", "甲申", "甲子", "甲辰", "丁卯", "水"},
    {"三会", "甲寅", "乙卯", "丙辰", "丁巳", "木"},
    {"三刑", "甲寅", "丁巳", "甲申", "乙卯", "-"},
};

const std::string_view kPairPositions[] = {"年月", "年日", "年时", "月日", "月时", "日时"};
const std::string_view kTriplePositions[] = {"年月日", "年月时", "年日时", "月日时"};
constexpr int kPairPillars[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
constexpr int kTriplePillars[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};

std::string chartOf(const std::array<std::string_view, 4>& pillars) {
  std::string chart;
  for (std::string_view p : pillars) chart += std::string(p) + " ";
  chart.pop_back();
  return chart;
}

void expectRelation(std::string_view chart, std::string_view kind, std::string_view position,
                    std::string_view count, std::string_view element, bool satisfied,
                    const char* what = "") {
  const RowCase c{what, chart, kind, position, count, element, satisfied};
  expectRow(Group::Relations, c);
}

TEST(RelationRows, EachPairKindAtEachPair) {
  for (const PairKind& k : kPairKinds) {
    for (int at = 0; at < 6; ++at) {
      std::array<std::string_view, 4> pillars = {k.filler, k.filler, k.filler, k.filler};
      pillars[static_cast<size_t>(kPairPillars[at][0])] = k.x;
      pillars[static_cast<size_t>(kPairPillars[at][1])] = k.y;
      const std::string chart = chartOf(pillars);
      for (int asked = 0; asked < 6; ++asked) {
        expectRelation(chart, k.kind, kPairPositions[asked], "非0", "", asked == at,
                       "the pair asked");
      }
      expectRelation(chart, k.kind, "不固定", "1", "", true, "one instance");
      expectRelation(chart, k.kind, "不固定", "1", k.element, true, "with its element");
      if (k.element != "-") {
        expectRelation(chart, k.kind, "不固定", "0", k.element == "金" ? "木" : "金", true,
                       "another element: none");
      }
      for (int pillar = 0; pillar < 4; ++pillar) {
        const bool holds = kPairPillars[at][0] == pillar || kPairPillars[at][1] == pillar;
        const std::string_view holding[] = {"含年柱", "含月柱", "含日柱", "含时柱"};
        expectRelation(chart, k.kind, holding[pillar], "非0", "", holds, "含 the pillar");
      }
    }
  }
}

TEST(RelationRows, EachTripleKindAtEachTriple) {
  for (const TripleKind& k : kTripleKinds) {
    for (int at = 0; at < 4; ++at) {
      std::array<std::string_view, 4> pillars = {k.filler, k.filler, k.filler, k.filler};
      pillars[static_cast<size_t>(kTriplePillars[at][0])] = k.x;
      pillars[static_cast<size_t>(kTriplePillars[at][1])] = k.y;
      pillars[static_cast<size_t>(kTriplePillars[at][2])] = k.z;
      const std::string chart = chartOf(pillars);
      for (int asked = 0; asked < 4; ++asked) {
        expectRelation(chart, k.kind, kTriplePositions[asked], "非0", "", asked == at,
                       "the triple asked");
      }
      expectRelation(chart, k.kind, "不固定", "1", k.element, true, "one instance");
    }
  }
}

// Charts of the sheet's settled points. The instances of each are listed
// beside it.
// 巳申 at 年月: 地支六合 水, 相刑 and 六破 at once; 乙庚 合金 too. 未 nothing
// with 巳 or 申, 丁 nothing with 乙 庚.
constexpr std::string_view kThreeKindsOnePair = "乙巳 庚申 丁未 丁未";
// 申子辰 at 年月日 (三合 水), with 半合 申子 (年月) and 子辰 (月日), 拱合 申辰 (年日).
constexpr std::string_view kFullHarmony = "甲申 甲子 甲辰 丁卯";
// 申子辰子: 三合 at 年月日 and 年日时; 半合 申子 at 年月, 年时; 子辰 at 月日, 日时.
constexpr std::string_view kHarmonyTwice = "甲申 丙子 甲辰 戊子";
// 寅巳申 at 年月日: 三刑 and the three 相刑 pairs; 卯申 暗合 at 日时; 寅巳 also 六害
// (年月), 巳申 六合 水 and 六破 (月日), 寅申 冲 (年日).
constexpr std::string_view kThreePunishment = "甲寅 丁巳 甲申 乙卯";
// One 辰 and one 午: no 自刑.
constexpr std::string_view kOneOfEach = "甲辰 丙子 戊午 庚申";
// 辰 four times: 自刑 at all six pairs.
constexpr std::string_view kFourChen = "甲辰 丙辰 戊辰 庚辰";
// 戊 and 己 against each other and against 甲 and 壬: no 天干相冲.
constexpr std::string_view kCentreStems = "戊子 己丑 甲子 壬子";
// 甲己 at 年月, but 丁子 is no pillar of the cycle: nothing at all.
constexpr std::string_view kNotOfTheCycle = "甲子 己丑 丙寅 丁子";
constexpr std::string_view kThreePillars = "甲子 己丑 丙寅";

const RowCase kSettled[] = {
    {"three kinds: 六合", kThreeKindsOnePair, "地支六合", "年月", "1", "水", true},
    {"three kinds: 六合 is no 土", kThreeKindsOnePair, "地支六合", "年月", "非0", "土", false},
    {"three kinds: 相刑", kThreeKindsOnePair, "相刑", "年月", "1", "", true},
    {"three kinds: 六破", kThreeKindsOnePair, "六破", "年月", "1", "", true},
    {"and the stems' 五合 金", kThreeKindsOnePair, "天干五合", "年月", "1", "金", true},
    {"no other 六合", kThreeKindsOnePair, "地支六合", "不固定", "1", "", true},
    {"the full 三合", kFullHarmony, "三合", "年月日", "1", "水", true},
    {"its halves are kept", kFullHarmony, "半合", "不固定", "2", "水", true},
    {"half 申子", kFullHarmony, "半合", "年月", "非0", "", true},
    {"half 子辰", kFullHarmony, "半合", "月日", "非0", "", true},
    {"申辰 is no 半合", kFullHarmony, "半合", "年日", "非0", "", false},
    {"申辰 is 拱合", kFullHarmony, "拱合", "年日", "1", "水", true},
    {"含日柱", kFullHarmony, "三合", "含日柱", "非0", "", true},
    {"not 含时柱", kFullHarmony, "三合", "含时柱", "非0", "", false},
    {"a repeated branch: two 三合", kHarmonyTwice, "三合", "不固定", "2", "", true},
    {"the second at 年日时", kHarmonyTwice, "三合", "年日时", "非0", "", true},
    {"not at 年月时", kHarmonyTwice, "三合", "年月时", "非0", "", false},
    {"four 半合", kHarmonyTwice, "半合", "不固定", "4", "", true},
    {"三刑", kThreePunishment, "三刑", "年月日", "1", "", true},
    {"its 相刑 pairs kept", kThreePunishment, "相刑", "不固定", "3", "", true},
    {"寅申 相刑", kThreePunishment, "相刑", "年日", "非0", "", true},
    {"寅申 冲", kThreePunishment, "地支六冲", "年日", "1", "", true},
    {"寅巳 害", kThreePunishment, "六害", "年月", "1", "", true},
    {"卯申 暗合", kThreePunishment, "暗合", "日时", "1", "", true},
    {"自刑 needs the branch twice", kOneOfEach, "自刑", "不固定", "0", "", true},
    {"自刑: not 非0", kOneOfEach, "自刑", "不固定", "非0", "", false},
    {"自刑 at six pairs", kFourChen, "自刑", "不固定", "6", "", true},
    {"自刑 at least five", kFourChen, "自刑", "月时", ">=5", "", true},
    {"甲庚 冲 there too", kFourChen, "天干相冲", "年时", "1", "", true},
    {"戊己 clash with nothing", kCentreStems, "天干相冲", "不固定", "0", "", true},
    {"no 天干相冲", kCentreStems, "天干相冲", "不固定", "非0", "", false},
    {"but 甲己 combine", kCentreStems, "天干五合", "月日", "1", "土", true},
    {"no pillar of the cycle: none", kNotOfTheCycle, "天干五合", "不固定", "0", "", true},
    {"no pillar of the cycle: not 非0", kNotOfTheCycle, "天干五合", "年月", "非0", "", false},
    {"three pillars: 甲己 of year and month", kThreePillars, "天干五合", "年月", "1", "", true},
    {"three pillars: nothing with the hour", kThreePillars, "天干五合", "含时柱", ">=0", "", false},
};

TEST(RelationRows, SettledPoints) {
  for (const RowCase& c : kSettled) expectRow(Group::Relations, c);
}

// A row the panel never holds: a position of the other number of pillars, or
// an element on a kind that forms none. It holds for no chart, not even with
// a count that every chart meets.
TEST(RelationRows, ChoicesThatDoNotFitHoldNowhere) {
  ConditionPanel panel;
  setRowChoice(panel, Group::Relations, 1, RowField::Subject, "地支六冲");
  setRowChoice(panel, Group::Relations, 1, RowField::Count, ">=0");
  ConditionRow fits = panel.row(Group::Relations, 1);
  EXPECT_TRUE(decomposedOutcome(Group::Relations, fits, kOneOfEach).satisfied);
  ConditionRow triple = fits;
  triple.position = findItem(RelationPositionList, "年月日");
  EXPECT_FALSE(rowChoicesFit(Group::Relations, triple));
  EXPECT_FALSE(decomposedOutcome(Group::Relations, triple, kOneOfEach).satisfied);
  ConditionRow element = fits;
  element.element = findItem(RelationElementList, "金");
  EXPECT_FALSE(rowChoicesFit(Group::Relations, element));
  EXPECT_FALSE(decomposedOutcome(Group::Relations, element, kOneOfEach).satisfied);
  ConditionRow outside = fits;
  outside.element = 9;
  EXPECT_FALSE(decomposedOutcome(Group::Relations, outside, kOneOfEach).satisfied);
}

}  // namespace
}  // namespace bazi::testing
