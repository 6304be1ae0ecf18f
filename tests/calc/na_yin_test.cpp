// The 纳音 of a pillar: all sixty against the tradition's table, written out
// by hand here, and every text that is not a pillar.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "calculator_library.h"
#include "tarnel_calculator.h"
#include "tarnel_exports.h"

namespace bazi {
namespace {

struct NaYinPair {
  const char* yangPillar;
  const char* yinPillar;
  const char* naYin;
};

// The thirty pairs as the common tables list them, 旬 by 旬.
const NaYinPair kNaYinTable[] = {
    {"甲子", "乙丑", "海中金"}, {"丙寅", "丁卯", "炉中火"}, {"戊辰", "己巳", "大林木"},
    {"庚午", "辛未", "路旁土"}, {"壬申", "癸酉", "剑锋金"}, {"甲戌", "乙亥", "山头火"},
    {"丙子", "丁丑", "涧下水"}, {"戊寅", "己卯", "城头土"}, {"庚辰", "辛巳", "白蜡金"},
    {"壬午", "癸未", "杨柳木"}, {"甲申", "乙酉", "泉中水"}, {"丙戌", "丁亥", "屋上土"},
    {"戊子", "己丑", "霹雳火"}, {"庚寅", "辛卯", "松柏木"}, {"壬辰", "癸巳", "长流水"},
    {"甲午", "乙未", "沙中金"}, {"丙申", "丁酉", "山下火"}, {"戊戌", "己亥", "平地木"},
    {"庚子", "辛丑", "壁上土"}, {"壬寅", "癸卯", "金箔金"}, {"甲辰", "乙巳", "覆灯火"},
    {"丙午", "丁未", "天河水"}, {"戊申", "己酉", "大驿土"}, {"庚戌", "辛亥", "钗钏金"},
    {"壬子", "癸丑", "桑柘木"}, {"甲寅", "乙卯", "大溪水"}, {"丙辰", "丁巳", "沙中土"},
    {"戊午", "己未", "天上火"}, {"庚申", "辛酉", "石榴木"}, {"壬戌", "癸亥", "大海水"},
};

std::map<std::string, std::string> naYinByPillar() {
  std::map<std::string, std::string> table;
  for (const NaYinPair& pair : kNaYinTable) {
    table[pair.yangPillar] = pair.naYin;
    table[pair.yinPillar] = pair.naYin;
  }
  return table;
}

const std::string kStems = "甲乙丙丁戊己庚辛壬癸";
const std::string kBranches = "子丑寅卯辰巳午未申酉戌亥";

TEST(NaYin, EveryStemAndBranchPairAgainstTheTable) {
  const std::map<std::string, std::string> expected = naYinByPillar();
  ASSERT_EQ(expected.size(), 60u);
  TarnelCalculator calculator;
  int pillars = 0;
  for (size_t s = 0; s < kStems.size(); s += 2) {
    for (size_t b = 0; b < kBranches.size(); b += 2) {
      const std::string pair = kStems.substr(s, 2) + kBranches.substr(b, 2);
      const auto found = expected.find(pair);
      // The sixty pillars have their 纳音; the sixty pairs of mixed polarity
      // are no pillar at all.
      const std::string wanted = found == expected.end() ? "" : found->second;
      EXPECT_EQ(calculator.取干支纳音(pair), wanted) << pair;
      if (!wanted.empty()) ++pillars;
    }
  }
  EXPECT_EQ(pillars, 60);
}

struct NotAPillar {
  const char* name;
  const char* text;
};

const NotAPillar kNotPillars[] = {
    {"stem and branch of mixed polarity", "甲丑"},
    {"a single stem", "甲"},
    {"a single branch", "子"},
    {"empty", ""},
    {"branch before stem", "子甲"},
    {"two stems", "甲乙"},
    {"two branches", "子丑"},
    {"a pillar and one more character", "甲子乙"},
    {"a trailing space", "甲子 "},
    {"a leading space", " 甲子"},
    {"other characters", "海中"},
    {"four letters", "abcd"},
    {"a lone byte after a stem", "甲\xB3"},
};

TEST(NaYin, TextsThatAreNoPillarHaveNone) {
  TarnelCalculator calculator;
  for (const NotAPillar& c : kNotPillars) {
    EXPECT_EQ(calculator.取干支纳音(c.text), "") << c.name;
  }
}

TEST(NaYin, TheLibraryReadsANullTextAsEmpty) {
  CalculatorLibrary library(kCalculatorLibraryFile);
  auto* naYin = reinterpret_cast<decltype(::取干支纳音)*>(
      library.require(reinterpret_cast<const char*>(u8"取干支纳音")));
  const char* answer = naYin(nullptr);
  ASSERT_NE(answer, nullptr);
  EXPECT_STREQ(answer, "");
  EXPECT_STREQ(naYin("甲子"), "海中金");
}

}  // namespace
}  // namespace bazi
