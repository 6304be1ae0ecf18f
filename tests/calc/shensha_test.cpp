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
    // 太极贵人: year and day stem, all four branches.
    {"a 甲子 year carries its own", "太极贵人", "甲子 丙寅 丙寅 丙寅", "男", "年"},
    {"year stem 乙 and day stem 丙 each", "太极贵人", "乙丑 丁卯 丙子 戊午", "男", "月日时"},
    {"戊 reaches all four 库", "太极贵人", "戊辰 己未 戊戌 辛丑", "男", "年月日时"},
    {"庚 looks for 寅 亥 only", "太极贵人", "庚申 壬午 庚申 甲申", "男", ""},
    // 文昌贵人.
    {"a 丙申 day carries its own", "文昌贵人", "甲子 丙寅 丙申 戊子", "男", "日"},
    {"year stem 甲 marks 巳", "文昌贵人", "甲子 己巳 丙寅 癸巳", "男", "月时"},
    {"neither 巳 nor 申", "文昌贵人", "甲子 丙寅 丙寅 丙寅", "男", ""},
    // 国印贵人.
    {"a 甲戌 year carries its own", "国印贵人", "甲戌 丙寅 丙寅 丙寅", "男", "年"},
    {"day stem 丙 marks 丑", "国印贵人", "甲子 丁丑 丙子 己丑", "男", "月时"},
    {"neither 戌 nor 丑", "国印贵人", "甲子 丙子 丙子 丙子", "男", ""},
    // 天德合: by the month branch, a stem or a branch of all four pillars.
    {"a 壬寅 month carries its own", "天德合", "甲子 壬寅 丙寅 戊子", "男", "月"},
    {"卯 month looks for the branch 巳", "天德合", "辛巳 辛卯 丁巳 丙午", "男", "年日"},
    {"丑 month looks for 乙", "天德合", "甲子 乙丑 乙卯 丙子", "男", "月日"},
    {"寅 month without 壬", "天德合", "甲子 丙寅 戊辰 庚午", "男", ""},
    // 月德合: stem by the month's group.
    {"a 己卯 month carries its own", "月德合", "甲子 己卯 甲子 己巳", "男", "月时"},
    {"寅 month looks for 辛", "月德合", "辛未 庚寅 辛卯 丙申", "男", "年日"},
    {"寅 month without 辛", "月德合", "甲子 丙寅 戊辰 庚午", "男", ""},
    // 金舆: two branches after the 禄, from year and day stem.
    {"a 甲辰 day carries its own", "金舆", "丙寅 庚寅 甲辰 丙寅", "男", "日"},
    {"year 甲 marks 辰, day 丙 marks 未", "金舆", "甲子 戊辰 丙寅 乙未", "男", "月时"},
    {"neither 辰 nor 未", "金舆", "甲子 丙子 丙子 丙子", "男", ""},
    // 禄神: the day stem only.
    {"a 甲寅 day carries its own (专禄)", "禄神", "丙子 丙子 甲寅 丙子", "男", "日"},
    {"岁禄, 建禄 and 归禄", "禄神", "丙寅 丙寅 甲子 丙寅", "男", "年月时"},
    {"the year stem is no reference", "禄神", "乙卯 丙子 壬子 庚子", "男", ""},
    // 羊刃: the day stem's 帝旺.
    {"a 丙午 day carries its own (日刃)", "羊刃", "甲子 丙寅 丙午 戊子", "男", "日"},
    {"丁's is 巳, not the 未 after its 禄", "羊刃", "乙未 丙寅 丁巳 丁未", "男", "日"},
    {"壬子 on all four", "羊刃", "壬子 壬子 壬子 壬子", "男", "年月日时"},
    {"甲 day without 卯", "羊刃", "甲子 丙寅 甲子 丙寅", "男", ""},
    // 红艳煞: the day stem.
    {"壬子 on all four", "红艳煞", "壬子 壬子 壬子 壬子", "男", "年月日时"},
    {"丙寅 on all four", "红艳煞", "丙寅 丙寅 丙寅 丙寅", "男", "年月日时"},
    {"乙 day marks 午", "红艳煞", "甲午 丙午 乙卯 丙子", "男", "年月"},
    {"甲 day without 午", "红艳煞", "甲子 丙寅 甲子 丙寅", "男", ""},
    // 红鸾: from the year branch, never on the year pillar.
    {"year 子: 卯", "红鸾", "甲子 丁卯 乙卯 己卯", "男", "月日时"},
    {"year 午: 酉", "红鸾", "甲午 癸酉 丁酉 甲子", "男", "月日"},
    {"the day branch is no reference", "红鸾", "乙卯 丙子 甲子 丙子", "男", "月日时"},
    {"year 子 without 卯", "红鸾", "甲子 丙子 丙子 丙子", "男", ""},
    // 天喜: the clash of 红鸾.
    {"year 子: 酉", "天喜", "甲子 癸酉 丁酉 甲子", "男", "月日"},
    {"year 卯: 午", "天喜", "乙卯 壬午 丙午 甲午", "男", "月日时"},
    {"year 子's 红鸾 is no 天喜", "天喜", "甲子 丁卯 乙卯 己卯", "男", ""},
    // 劫煞: year and day branch by group, the other three pillars.
    {"year 申 marks 巳, day 巳 marks 寅", "劫煞", "甲申 丙寅 丁巳 乙巳", "男", "月日时"},
    {"the day 子 marks the year 巳", "劫煞", "乙巳 丙寅 甲子 丙寅", "男", "年月时"},
    {"all 子: no 巳", "劫煞", "甲子 丙子 丙子 丙子", "男", ""},
    // 亡神.
    {"year 子 marks 亥", "亡神", "甲子 乙亥 丁亥 辛亥", "男", "月日时"},
    {"the day 午 marks the year 巳", "亡神", "乙巳 壬午 丙午 甲午", "男", "年"},
    {"all 子: no 亥", "亡神", "甲子 丙子 丙子 丙子", "男", ""},
    // 灾煞: the year branch only.
    {"year 子: 午", "灾煞", "甲子 庚午 丙午 甲午", "男", "月日时"},
    {"the day branch is no reference", "灾煞", "甲午 丙寅 丙子 丙申", "男", "日"},
    {"all 子: no 午", "灾煞", "甲子 丙子 丙子 丙子", "男", ""},
    // 孤辰 and 寡宿: the year branch's 方.
    {"year 子: 寅", "孤辰", "甲子 丙寅 甲寅 丙寅", "男", "月日时"},
    {"year 亥: 寅", "孤辰", "乙亥 戊寅 丙子 丙子", "男", "月"},
    {"year 巳: 申", "孤辰", "乙巳 甲申 丙申 丙子", "女", "月日"},
    {"all 子: no 寅", "孤辰", "甲子 丙子 丙子 丙子", "男", ""},
    {"year 子: 戌", "寡宿", "甲子 甲戌 丙戌 戊戌", "男", "月日时"},
    {"year 寅: 丑", "寡宿", "丙寅 辛丑 丁丑 丙寅", "男", "月日"},
    {"year 子 without 戌", "寡宿", "甲子 丙寅 甲寅 丙寅", "男", ""},
    // 魁罡: the day pillar alone.
    {"a 庚辰 day", "魁罡", "甲子 丙寅 庚辰 丙子", "男", "日"},
    {"a 戊戌 day", "魁罡", "甲子 丙寅 戊戌 丙子", "男", "日"},
    {"a 壬戌 day is none", "魁罡", "甲子 丙寅 壬戌 丙子", "男", ""},
    {"庚辰 elsewhere marks nothing", "魁罡", "庚辰 庚辰 甲子 庚辰", "男", ""},
    {"庚辰 throughout: the day alone", "魁罡", "庚辰 庚辰 庚辰 庚辰", "男", "日"},
    // 阴差阳错.
    {"a 丙子 day", "阴差阳错", "甲子 丙寅 丙子 甲子", "男", "日"},
    {"a 癸亥 day, the clash of 癸巳", "阴差阳错", "甲子 丙寅 癸亥 甲子", "男", "日"},
    {"a 丙寅 day is none", "阴差阳错", "甲子 丙寅 丙寅 丙寅", "男", ""},
    {"丙子 elsewhere marks nothing", "阴差阳错", "丙子 丙子 甲子 丙子", "男", ""},
    // 十恶大败.
    {"a 甲辰 day", "十恶大败", "甲子 丙寅 甲辰 丙寅", "男", "日"},
    {"a 己丑 day", "十恶大败", "甲子 丙寅 己丑 丙寅", "男", "日"},
    {"a 甲子 day is none", "十恶大败", "甲子 丙寅 甲子 丙寅", "男", ""},
    {"甲辰 elsewhere marks nothing", "十恶大败", "甲辰 甲辰 甲子 甲辰", "男", ""},
    // 天赦: the day pillar of the month's season.
    {"spring: 戊寅 in a 寅 month", "天赦", "甲子 丙寅 戊寅 甲子", "男", "日"},
    {"戊寅 out of season, in a 午 month", "天赦", "甲子 庚午 戊寅 甲子", "男", ""},
    {"summer: 甲午 in a 巳 month", "天赦", "甲子 己巳 甲午 甲子", "男", "日"},
    {"autumn: 戊申 in a 戌 month", "天赦", "甲子 甲戌 戊申 甲子", "男", "日"},
    {"winter: 甲子 in a 丑 month, the day alone", "天赦", "甲子 丁丑 甲子 甲子", "男", "日"},
    {"甲子 out of season, in a 寅 month", "天赦", "甲子 丙寅 甲子 甲子", "男", ""},
    // How the chart is read.
    {"full-width spaces", "天乙贵人", "甲子　丙寅　丁酉　庚午", "男", "日"},
    {"no spaces", "天乙贵人", "甲子丙寅丁酉庚午", "男", "日"},
    {"a fifth pillar: no chart", "天乙贵人", "甲子 丙寅 丁酉 庚午 辛未", "男", ""},
    {"a tab is a blank", "天乙贵人", "甲子\t丙寅\t丁酉\t庚午", "男", "日"},
    {"three pillars: the same stars on the three", "天乙贵人", "甲子 丙寅 丁酉", "男", "日"},
    {"three pillars: none on the hour", "将星", "甲子 丙子 戊子", "男", "年月日"},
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

// The stars that stand a fixed step from the day stem's 禄 (临官), checked
// against that rule rather than against their own tables: 金舆 two branches
// after it, 羊刃 the 帝旺 (one after it for a yang stem, one before for a yin
// one), and 十恶大败 the days whose 禄 falls in their own 旬空. Every day
// pillar, year pillar the same, month and hour on every branch.
TEST(ShenshaTables, StarsAStepFromTheProsperityBranch) {
  TarnelCalculator calculator;
  const std::string prosperity = "寅卯巳午巳午申酉亥子";  // 甲 … 癸
  for (size_t cycle = 0; cycle < 60; ++cycle) {
    const size_t stem = cycle % 10;
    const size_t day = cycle % 12;
    const size_t lu = branchIndex(characterAt(prosperity, stem));
    const size_t jinYu = (lu + 2) % 12;
    const size_t yangRen = stem % 2 == 0 ? (lu + 1) % 12 : (lu + 11) % 12;
    const size_t emptyFirst = (day + 10 - stem) % 12;
    const bool tenEvils = lu == emptyFirst || lu == (emptyFirst + 1) % 12;
    for (size_t branch = 0; branch < 12; ++branch) {
      const std::string chart =
          pillarOf(cycle) + pillarOn(branch) + pillarOf(cycle) + pillarOn(branch);
      const auto on = [&](size_t wanted) {
        return std::string(day == wanted ? "年" : "") + (branch == wanted ? "月" : "") +
               (day == wanted ? "日" : "") + (branch == wanted ? "时" : "");
      };
      EXPECT_EQ(pillarNames(shenshaPillars(calculator, chart, "男", "禄神")), on(lu)) << chart;
      EXPECT_EQ(pillarNames(shenshaPillars(calculator, chart, "男", "金舆")), on(jinYu)) << chart;
      EXPECT_EQ(pillarNames(shenshaPillars(calculator, chart, "男", "羊刃")), on(yangRen)) << chart;
      EXPECT_EQ(pillarNames(shenshaPillars(calculator, chart, "男", "十恶大败")),
                tenEvils ? "日" : "")
          << chart;
    }
  }
}

// The stars of the year branch by their rules: 红鸾 卯 counted back from the
// year branch, 天喜 its clash, 孤辰 the branch after the year's 方 and 寡宿 the
// one before it, 灾煞 the clash of the year group's 将星. Every year pillar,
// the other three pillars on every branch.
TEST(ShenshaTables, StarsOfTheYearBranchByTheirRules) {
  TarnelCalculator calculator;
  const std::string general = "子酉午卯";  // 将星 of 申子辰, 巳酉丑, 寅午戌, 亥卯未
  for (size_t cycle = 0; cycle < 60; ++cycle) {
    const size_t year = cycle % 12;
    const size_t season = (year + 1) % 12 / 3;  // 亥子丑 0, 寅卯辰 1, 巳午未 2, 申酉戌 3
    const struct {
      const char* name;
      size_t branch;
    } stars[] = {{"红鸾", (15 - year) % 12},
                 {"天喜", (21 - year) % 12},
                 {"孤辰", (3 * season + 2) % 12},
                 {"寡宿", (3 * season + 10) % 12},
                 {"灾煞", (branchIndex(characterAt(general, year % 4)) + 6) % 12}};
    for (size_t branch = 0; branch < 12; ++branch) {
      const std::string other = pillarOn(branch);
      const std::string chart = pillarOf(cycle) + other + other + other;
      for (const auto& star : stars) {
        EXPECT_EQ(pillarNames(shenshaPillars(calculator, chart, "男", star.name)),
                  branch == star.branch ? "月日时" : "")
            << chart << " " << star.name;
      }
    }
  }
}

// 天赦 by season over every day pillar in every month: only the season's day.
TEST(ShenshaTables, TianSheOnlyInItsSeason) {
  TarnelCalculator calculator;
  const char* days[] = {"戊寅", "甲午", "戊申", "甲子"};  // spring, summer, autumn, winter
  for (size_t month = 0; month < 12; ++month) {
    const size_t season = (month + 10) % 12 / 3;
    for (size_t cycle = 0; cycle < 60; ++cycle) {
      const std::string chart = "甲子" + pillarOn(month) + pillarOf(cycle) + "甲子";
      EXPECT_EQ(pillarNames(shenshaPillars(calculator, chart, "男", "天赦")),
                pillarOf(cycle) == days[season] ? "日" : "")
          << chart;
    }
  }
}

// Where a star can stand, over every pair of year and day pillars (month and
// hour from a few fixed pillars): the day-pillar stars on the day pillar
// alone, the five stars of the year branch never on the year pillar, and
// 劫煞 and 亡神 never on both the year and the day pillar.
TEST(ShenshaTables, WhereEachStarCanStand) {
  TarnelCalculator calculator;
  constexpr unsigned kYear = 1, kDay = 4;
  for (const char* monthAndHour : {"丙寅甲子", "辛巳庚申", "壬戌癸亥"}) {
    const std::string month = std::string(monthAndHour).substr(0, 4);
    const std::string hour = std::string(monthAndHour).substr(4, 4);
    for (size_t year = 0; year < 60; ++year) {
      for (size_t day = 0; day < 60; ++day) {
        const std::string chart = pillarOf(year) + month + pillarOf(day) + hour;
        const auto pillars = [&](const char* name) {
          return shenshaPillars(calculator, chart, "男", name).to_ulong();
        };
        for (const char* star : {"魁罡", "阴差阳错", "十恶大败", "天赦"}) {
          EXPECT_EQ(pillars(star) & ~kDay, 0u) << chart << " " << star;
        }
        for (const char* star : {"红鸾", "天喜", "灾煞", "孤辰", "寡宿"}) {
          EXPECT_EQ(pillars(star) & kYear, 0u) << chart << " " << star;
        }
        for (const char* star : {"劫煞", "亡神"}) {
          EXPECT_NE(pillars(star) & (kYear | kDay), kYear | kDay) << chart << " " << star;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bazi
