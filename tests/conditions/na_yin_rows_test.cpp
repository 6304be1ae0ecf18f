// Group K: 纳音 rows against charts the real calculator reads, by name and by
// element; the 纳音 of each pillar is the common table's, read by hand.

#include <gtest/gtest.h>

#include "row_cases.h"

namespace bazi::testing {
namespace {

// 甲子 海中金, 丙寅 炉中火, 戊辰 大林木, 庚午 路旁土.
constexpr std::string_view kFourElements = "甲子 丙寅 戊辰 庚午";
// 甲子 乙丑 海中金, 壬申 癸酉 剑锋金: 金 on all four.
constexpr std::string_view kAllMetal = "甲子 乙丑 壬申 癸酉";
// 乙丑 is 海中金, but 丙丑 is no pillar of the cycle: no 纳音 at all.
constexpr std::string_view kNotOfTheCycle = "甲子 乙丑 丙丑 丁卯";

const RowCase kCases[] = {
    {"by name at its pillar", kFourElements, "海中金", "年柱", "非0", "", true},
    {"by name, not at another pillar", kFourElements, "海中金", "月柱", "非0", "", false},
    {"by name, counted", kFourElements, "炉中火", "不固定", "1", "", true},
    {"a name the chart lacks", kFourElements, "大海水", "不固定", "0", "", true},
    {"by element", kFourElements, "纳音金", "不固定", "1", "", true},
    {"by element at its pillar", kFourElements, "纳音木", "日柱", "1", "", true},
    {"by element, another pillar", kFourElements, "纳音土", "日柱", "非0", "", false},
    {"年柱纳音属金", kFourElements, "纳音金", "年柱", "非0", "", true},
    {"no 水", kFourElements, "纳音水", "不固定", "0", "", true},
    {"one name twice", kAllMetal, "海中金", "不固定", "2", "", true},
    {"another name twice", kAllMetal, "剑锋金", "时柱", "2", "", true},
    {"one element on four", kAllMetal, "纳音金", "不固定", "4", "", true},
    {"more than the pillars never", kAllMetal, "纳音金", "不固定", ">=5", "", false},
    {"no pillar of the cycle: none", kNotOfTheCycle, "海中金", "不固定", "0", "", true},
    {"no pillar of the cycle: not at the year", kNotOfTheCycle, "纳音金", "年柱", "非0", "",
     false},
};

TEST(NaYinRows, ByNameAndByElement) {
  for (const RowCase& c : kCases) expectRow(Group::NaYin, c);
}

}  // namespace
}  // namespace bazi::testing
