// Group J: growth-stage rows against charts the real calculator reads. The
// stage of every stem on every branch named here is the rule sheet's table
// (火土同宫: 戊 as 丙, 己 as 丁), read by hand.

#include <gtest/gtest.h>

#include "row_cases.h"

namespace bazi::testing {
namespace {

// Day stem 戊: 子 胎, 寅 长生, 午 帝旺, 申 病. Year stem 甲: 子 沐浴, 寅 临官,
// 午 死, 申 绝. Month stem 丙 as 戊. Hour stem 庚: 子 死, 寅 绝, 午 沐浴,
// 申 临官. Each on its own branch: 甲子 沐浴, 丙寅 长生, 戊午 帝旺, 庚申 临官.
constexpr std::string_view kChart = "甲子 丙寅 戊午 庚申";
// Day stem 甲 on 亥 twice: 长生 on 年支 and 月支; 子 沐浴, 寅 临官.
constexpr std::string_view kTwoBirths = "乙亥 丁亥 甲子 丙寅";
// A 己 day: 长生 on 酉 (as 丁), not 病 as it would be beside 癸; 子 绝, 寅 死.
constexpr std::string_view kJiDay = "甲子 丙寅 己酉 甲子";
// A 戊 day: 长生 on 寅 (as 丙), 病 on 申 (beside 壬 it would be 长生).
constexpr std::string_view kWuDay = "甲子 丙寅 戊申 甲子";
// 丁子 is no pillar of the cycle: no stage anywhere.
constexpr std::string_view kNotOfTheCycle = "甲子 丙寅 戊午 丁子";

const RowCase kCases[] = {
    {"日主坐帝旺", kChart, "帝旺", "日支", "非0", "日主", true},
    {"the initial reference is 日主", kChart, "帝旺", "日支", "1", "", true},
    {"日主 in 月令 长生", kChart, "长生", "月支", "非0", "日主", true},
    {"not 帝旺 in 月令", kChart, "帝旺", "月支", "非0", "日主", false},
    {"日主 胎 on 子", kChart, "胎", "年支", "1", "日主", true},
    {"日主 病 on 申", kChart, "病", "不固定", "1", "日主", true},
    {"日主 nowhere 死", kChart, "死", "不固定", "0", "日主", true},
    {"年干 on its own branch", kChart, "沐浴", "年支", "非0", "年干", true},
    {"年干 临官 on 寅", kChart, "临官", "月支", "1", "年干", true},
    {"年干 not 临官 on 午", kChart, "临官", "日支", "非0", "年干", false},
    {"月干 帝旺 on 午", kChart, "帝旺", "日支", "1", "月干", true},
    {"时干 临官 on its own branch", kChart, "临官", "时支", "1", "时干", true},
    {"时干 死 on 子", kChart, "死", "年支", "非0", "时干", true},
    {"时干 沐浴 on 午", kChart, "沐浴", "日支", "非0", "时干", true},
    {"本柱: 庚申 临官", kChart, "临官", "时支", "1", "本柱", true},
    {"本柱: 丙寅 长生", kChart, "长生", "月支", "非0", "本柱", true},
    {"本柱: 甲子 沐浴, once", kChart, "沐浴", "不固定", "1", "本柱", true},
    {"本柱: not 甲 on 午", kChart, "死", "不固定", "0", "本柱", true},
    {"本柱: 帝旺 on the day", kChart, "帝旺", "日支", "非0", "本柱", true},
    {"two branches", kTwoBirths, "长生", "不固定", "2", "日主", true},
    {"at least two, at the year", kTwoBirths, "长生", "年支", ">=2", "日主", true},
    {"not at the day", kTwoBirths, "长生", "日支", "非0", "日主", false},
    {"日主 临官 on 寅", kTwoBirths, "临官", "时支", "1", "日主", true},
    {"己 长生 on 酉", kJiDay, "长生", "日支", "1", "日主", true},
    {"己 is not 病 on 酉", kJiDay, "病", "日支", "非0", "日主", false},
    {"己 绝 on 子, twice", kJiDay, "绝", "不固定", "2", "日主", true},
    {"己 死 on 寅", kJiDay, "死", "月支", "非0", "日主", true},
    {"戊 长生 on 寅", kWuDay, "长生", "月支", "1", "日主", true},
    {"戊 not 长生 on 申", kWuDay, "长生", "日支", "非0", "日主", false},
    {"戊 病 on 申", kWuDay, "病", "日支", "1", "日主", true},
    {"no pillar of the cycle: no stage", kNotOfTheCycle, "帝旺", "不固定", "0", "日主", true},
    {"no pillar of the cycle: not 非0", kNotOfTheCycle, "长生", "月支", "非0", "日主", false},
    {"no pillar of the cycle: no 本柱", kNotOfTheCycle, "沐浴", "年支", "非0", "本柱", false},
};

TEST(StageRows, ByReferenceAndBranch) {
  for (const RowCase& c : kCases) expectRow(Group::Stages, c);
}

}  // namespace
}  // namespace bazi::testing
