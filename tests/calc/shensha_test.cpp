// The calculator's shensha, through the binding, against charts worked out by
// hand from the tradition's tables. The expected pillars are written as the
// names of the pillars that carry the star: 年 月 日 时.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "analysis/shensha_pillars.h"
#include "shensha_lists.h"
#include "tarnel_calculator.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

std::string pillarNames(PillarSet pillars) {
  const char* names[] = {"年", "月", "日", "时"};
  std::string text;
  for (size_t p = 0; p < 4; ++p) {
    if (pillars.test(p)) text += names[p];
  }
  return text;
}

struct ShenshaCase {
  const char* what;
  const char* shensha;
  const char* chart;
  const char* gender;
  const char* pillars;
};

const ShenshaCase kCases[] = {
    // 天乙贵人: year and day stem, all four branches.
    {"day stem's own branch (日贵)", "天乙贵人", "甲子 丙寅 丁酉 庚午", "男", "日"},
    {"neither stem reaches a branch", "天乙贵人", "甲子 丙寅 戊辰 庚午", "男", ""},
    {"year stem and day stem each", "天乙贵人", "辛卯 乙未 甲寅 庚午", "男", "月日时"},
    {"year stem marks its own pillar", "天乙贵人", "癸巳 甲子 丙子 戊子", "男", "年"},
    // 天德贵人: by the month branch, a stem or a branch of all four pillars.
    {"寅 month looks for the stem 丁", "天德贵人", "甲子 丙寅 丁卯 庚午", "男", "日"},
    {"卯 month looks for the branch 申", "天德贵人", "壬申 癸卯 甲申 丙寅", "男", "年日"},
    {"a 壬辰 month carries its own", "天德贵人", "甲子 壬辰 丙寅 戊子", "男", "月"},
    {"寅 month without 丁", "天德贵人", "甲子 丙寅 戊辰 庚午", "男", ""},
    // 月德贵人: stem by the month's group.
    {"a 丙寅 month carries its own", "月德贵人", "甲子 丙寅 戊辰 庚午", "男", "月"},
    {"子 month looks for 壬", "月德贵人", "壬子 甲子 壬申 甲辰", "男", "年日"},
    {"卯 month without 甲", "月德贵人", "乙丑 丁卯 乙卯 丁亥", "男", ""},
    // 天医: the branch before the month branch.
    {"寅 month, 丑 elsewhere", "天医", "乙丑 戊寅 丁丑 辛丑", "男", "年日时"},
    {"子 month, no 亥", "天医", "甲子 丙子 戊子 庚子", "男", ""},
    // 咸池: year and day branch by group, the other three pillars.
    {"year 子 marks 酉, day 酉 marks 午", "咸池", "甲子 丙寅 丁酉 庚午", "男", "日时"},
    {"year 卯 marks every 子", "咸池", "乙卯 戊子 甲子 甲子", "男", "月日时"},
    {"all 子: no 酉", "咸池", "甲子 丙子 戊子 庚子", "男", ""},
    // 驿马.
    {"year 子 marks 寅, day 寅 marks 申", "驿马", "甲子 丙寅 丙寅 壬申", "男", "月日时"},
    {"all 子: no 寅", "驿马", "甲子 丙子 戊子 庚子", "男", ""},
    // 将星: a reference does not mark its own pillar; the other one can.
    {"four 子: each reference marks the rest", "将星", "甲子 丙子 戊子 庚子", "男", "年月日时"},
    {"year 子 alone is not its own 将星", "将星", "甲子 丙寅 丙寅 丙寅", "男", ""},
    {"year 午 marked by the day's 寅", "将星", "甲午 丙寅 丙寅 丙寅", "男", "年"},
    // 华盖.
    {"two 辰 mark each other", "华盖", "甲辰 丙子 戊辰 庚申", "男", "年日"},
    {"year 辰 alone is not its own 华盖", "华盖", "甲辰 丙寅 丙寅 丙寅", "男", ""},
    // 童子: day and hour branches, by season or by the year's 纳音.
    {"spring 子 on the day, 金 命 午 at the hour", "童子", "甲子 丙寅 丙子 甲午", "男", "日时"},
    {"year and month branches never count", "童子", "丙寅 庚寅 丁卯 辛亥", "男", ""},
    {"winter 辰 and 土 命 巳", "童子", "庚午 戊子 戊辰 丁巳", "男", "日时"},
    // 元辰: 阳男阴女 冲前一位 (+7), 阴男阳女 冲后一位 (+5).
    {"yang year, man: 未", "元辰", "甲子 辛未 丁巳 乙巳", "男", "月"},
    {"yang year, woman: 巳", "元辰", "甲子 辛未 丁巳 乙巳", "女", "日时"},
    {"yin year, man: 午", "元辰", "乙丑 壬午 庚申 甲申", "男", "月"},
    {"yin year, woman: 申", "元辰", "乙丑 壬午 庚申 甲申", "女", "日时"},
    {"unknown sex: nowhere", "元辰", "甲子 辛未 丁巳 乙巳", "", ""},
    {"a sex outside the list: nowhere", "元辰", "甲子 辛未 丁巳 乙巳", "M", ""},
    {"a sex with a space: nowhere", "元辰", "甲子 辛未 丁巳 乙巳", "男 ", ""},
    // 指背: the year group's 长生, never the year pillar.
    {"year 寅 marks every other 寅", "指背", "丙寅 庚寅 甲寅 丙寅", "男", "月日时"},
    {"year 子 marks 申", "指背", "甲子 壬申 甲子 甲子", "男", "月"},
    // 卷舌: three branches back from the year branch.
    {"year 子: 酉", "卷舌", "甲子 癸酉 丁酉 甲子", "男", "月日"},
    {"year 卯: 子", "卷舌", "乙卯 丙子 丙子 戊子", "男", "月日时"},
    {"all 子: no 酉", "卷舌", "甲子 甲子 甲子 甲子", "男", ""},
    // 空亡: 日空 and 年空.
    {"day pillar empty through the year's 旬", "空亡", "甲子 丙寅 乙亥 丙子", "男", "日"},
    {"the day's 旬 marks year and hour", "空亡", "甲戌 丙寅 甲子 乙亥", "男", "年时"},
    {"甲子 throughout: no 戌 亥", "空亡", "甲子 甲子 甲子 甲子", "男", ""},
    // How the chart is read.
    {"full-width spaces", "天乙贵人", "甲子　丙寅　丁酉　庚午", "男", "日"},
    {"no spaces", "天乙贵人", "甲子丙寅丁酉庚午", "男", "日"},
    {"a fifth pillar is ignored", "天乙贵人", "甲子 丙寅 丁酉 庚午 辛未", "男", "日"},
};

void PrintTo(const ShenshaCase& c, std::ostream* out) {
  *out << gbk::toUtf8(c.shensha) << ": " << gbk::toUtf8(c.what) << " [" << gbk::toUtf8(c.chart)
       << "]";
}

class ShenshaPillars : public ::testing::TestWithParam<ShenshaCase> {
 protected:
  TarnelCalculator calculator;
};

TEST_P(ShenshaPillars, MarkTheHandCheckedPillars) {
  const ShenshaCase& c = GetParam();
  EXPECT_EQ(pillarNames(shenshaPillars(calculator, c.chart, c.gender, c.shensha)), c.pillars)
      << ::testing::PrintToString(c);
}

INSTANTIATE_TEST_SUITE_P(Charts, ShenshaPillars, ::testing::ValuesIn(kCases));

using testing::kShensha;

// Each of these charts carries stars when read whole (甲子 丙子 戊子 庚子 has
// 将星 on every pillar): spoilt, it carries none.
TEST(ShenshaChartReading, AChartThatIsNotFourSexagenaryPillarsCarriesNoShensha) {
  TarnelCalculator calculator;
  for (const char* chart : testing::kSpoiltCharts) {
    for (const char* shensha : kShensha) {
      EXPECT_EQ(shenshaPillars(calculator, chart, "男", shensha).to_ulong(), 0u)
          << chart << " " << shensha;
    }
  }
  EXPECT_EQ(pillarNames(shenshaPillars(calculator, "甲子丙子戊子庚子", "男", "将星")), "年月日时");
}

TEST(ShenshaChartReading, AnUnknownNameIsOnNoPillar) {
  TarnelCalculator calculator;
  for (const char* name : {"", "-", "天乙", "天乙贵人 ", "桃花"}) {
    EXPECT_EQ(shenshaPillars(calculator, "甲子 丙子 戊子 庚子", "男", name).to_ulong(), 0u) << name;
  }
}

const std::string kStems = "甲乙丙丁戊己庚辛壬癸";
const std::string kBranches = "子丑寅卯辰巳午未申酉戌亥";

// Character `index` of a text of two-byte characters.
std::string characterAt(const std::string& characters, size_t index) {
  return characters.substr(2 * index, 2);
}
size_t branchIndex(const std::string& branch) {
  size_t index = 0;
  while (index < 12 && characterAt(kBranches, index) != branch) ++index;
  return index;
}

std::string pillarOf(size_t cycle) {
  return characterAt(kStems, cycle % 10) + characterAt(kBranches, cycle % 12);
}
// A pillar standing on `branch` (0 子 … 11 亥).
std::string pillarOn(size_t branch) {
  return characterAt(kStems, branch % 2) + characterAt(kBranches, branch);
}

// For every one of the sixty day pillars the 旬 table, written out here, names
// the two empty branches; a chart of that pillar in year and day with those
// branches in month and hour has 空亡 exactly there.
TEST(ShenshaTables, EmptyBranchesOfAllSixtyPillars) {
  TarnelCalculator calculator;
  const char* empty[6] = {"戌亥", "申酉", "午未", "辰巳", "寅卯", "子丑"};  // 甲子旬 … 甲寅旬
  for (size_t cycle = 0; cycle < 60; ++cycle) {
    const std::string pair = empty[cycle / 10];
    const size_t first = branchIndex(characterAt(pair, 0));
    const size_t second = branchIndex(characterAt(pair, 1));
    const std::string chart =
        pillarOf(cycle) + pillarOn(first) + pillarOf(cycle) + pillarOn(second);
    EXPECT_EQ(pillarNames(shenshaPillars(calculator, chart, "男", "空亡")), "月时") << chart;
  }
}

// 元辰 by the table of the rule sheet: for every year pillar and both sexes,
// the branch it names carries the star in month, day and hour.
TEST(ShenshaTables, YuanChenOfAllSixtyYearsForBothSexes) {
  TarnelCalculator calculator;
  const std::string yangManYinWoman = "未申酉戌亥子丑寅卯辰巳午";  // by year branch 子 … 亥
  const std::string yinManYangWoman = "巳午未申酉戌亥子丑寅卯辰";
  for (size_t cycle = 0; cycle < 60; ++cycle) {
    const bool yang = cycle % 2 == 0;
    for (const char* gender : {"男", "女"}) {
      const bool before = yang == (std::string(gender) == "男");
      const std::string& table = before ? yangManYinWoman : yinManYangWoman;
      const size_t branch = branchIndex(characterAt(table, cycle % 12));
      const std::string star = pillarOn(branch);
      const std::string chart = pillarOf(cycle) + star + star + star;
      EXPECT_EQ(pillarNames(shenshaPillars(calculator, chart, gender, "元辰")), "月日时")
          << chart << " " << gender;
      const std::string other = pillarOn((branch + 1) % 12);
      EXPECT_EQ(pillarNames(shenshaPillars(calculator, pillarOf(cycle) + other + other + other,
                                           gender, "元辰")),
                "")
          << chart << " " << gender;
    }
  }
}

// 童子 by the 纳音 table of the rule sheet, copied here as it stands there:
// for every year pillar, its element's two branches carry the star on the
// day and the hour (a 寅 month, whose 寅 子 are neither pair).
TEST(ShenshaTables, TongZiByTheNaYinOfAllSixtyYears) {
  TarnelCalculator calculator;
  const std::string naYin[] = {
      "甲子乙丑海中金", "甲申乙酉泉中水", "甲辰乙巳覆灯火", "丙寅丁卯炉中火", "丙戌丁亥屋上土",
      "丙午丁未天河水", "戊辰己巳大林木", "戊子己丑霹雳火", "戊申己酉大驿土", "庚午辛未路旁土",
      "庚寅辛卯松柏木", "庚戌辛亥钗钏金", "壬申癸酉剑锋金", "壬辰癸巳长流水", "壬子癸丑桑柘木",
      "甲戌乙亥山头火", "甲午乙未沙中金", "甲寅乙卯大溪水", "丙子丁丑涧下水", "丙申丁酉山下火",
      "丙辰丁巳沙中土", "戊寅己卯城头土", "戊戌己亥平地木", "戊午己未天上火", "庚辰辛巳白蜡金",
      "庚子辛丑壁上土", "庚申辛酉石榴木", "壬午癸未杨柳木", "壬寅癸卯金箔金", "壬戌癸亥大海水"};
  const std::map<std::string, std::string> branchesOf = {
      {"金", "午卯"}, {"木", "午卯"}, {"水", "酉戌"}, {"火", "酉戌"}, {"土", "辰巳"}};
  for (size_t cycle = 0; cycle < 60; ++cycle) {
    const std::string year = pillarOf(cycle);
    std::string element;
    for (const std::string& entry : naYin) {
      if (entry.substr(0, 4) == year || entry.substr(4, 4) == year) element = characterAt(entry, 6);
    }
    ASSERT_FALSE(element.empty()) << year;
    const std::string pair = branchesOf.at(element);
    const std::string chart = year + "丙寅" + pillarOn(branchIndex(characterAt(pair, 0))) +
                              pillarOn(branchIndex(characterAt(pair, 1)));
    EXPECT_EQ(pillarNames(shenshaPillars(calculator, chart, "男", "童子")), "日时") << chart;
    const std::string neither =
        year + "丙寅" + pillarOn(branchIndex("丑")) + pillarOn(branchIndex("申"));
    EXPECT_EQ(pillarNames(shenshaPillars(calculator, neither, "男", "童子")), "") << neither;
  }
}

}  // namespace
}  // namespace bazi
