// Chart features through the real calculator library, against what a
// practitioner writes down for these charts.

#include "stats/chart_features.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "forwarding_calculator.h"
#include "tarnel_calculator.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

// Turns a feature set into its names converted by gbk::toUtf8, so sets compare without regard to
// order.
std::set<std::string> namesOf(const ChartFeatureSet& features) {
  std::set<std::string> names;
  for (size_t id = 0; id < chartFeatureCount(); ++id) {
    if (features.test(id)) names.insert(gbk::toUtf8(chartFeatureName(id)));
  }
  return names;
}

// Passes the expected names through the same conversion, so both sides compare in the same
// encoding.
std::set<std::string> utf8Names(const std::vector<std::string>& gbkNames) {
  std::set<std::string> names;
  for (const std::string& name : gbkNames) names.insert(gbk::toUtf8(name));
  return names;
}

struct ChartCase {
  const char* name;
  const char* chart;
  const char* sex;
  std::vector<std::string> features;  // empty: the chart cannot be read
};

// Only the three-pillar case gives a partial set: with no hour, only 日主, 月令 and the month's phase
// remain, and no 时支 or feature involving the hour appears. Every malformed text gives an empty
// set.
const ChartCase kChartCases[] = {
    {"day stem 丙 in the month of 丑, no metal, spaces of both kinds",
     "甲子 乙丑　丙寅 丁卯",
     "男",
     {"时支:卯",   "日主:丙",       "月令:丑",       "透:偏印",     "透:正印",     "透:劫财",
      "藏:正官",   "藏:伤官",       "藏:正财",       "藏:偏印",     "藏:比肩",     "藏:食神",
      "藏:正印",   "缺:金",         "神煞:天乙贵人", "神煞:天医",   "神煞:咸池",   "神煞:驿马",
      "神煞:童子", "神煞:太极贵人", "神煞:国印贵人", "神煞:天德合", "神煞:月德合", "神煞:红艳煞",
      "神煞:红鸾", "神煞:孤辰",     "关系:地支六合", "关系:相刑",   "关系:暗合",   "月令:养"}},
    {"all wood: four elements missing, one ten god on three stems",
     "甲寅 甲寅 甲寅 甲寅",
     "男",
     {"时支:寅", "日主:甲", "月令:寅", "透:比肩", "藏:比肩", "藏:食神", "藏:偏财", "缺:金", "缺:水",
      "缺:火", "缺:土", "神煞:童子", "神煞:指背", "神煞:禄神", "月令:临官"}},
    {"day stem 庚 in the month of 酉",
     "庚申 辛酉 庚辰 己卯",
     "男",
     {"时支:卯",       "日主:庚",       "月令:酉",   "透:比肩",       "透:劫财",
      "透:正印",       "藏:比肩",       "藏:食神",   "藏:偏印",       "藏:劫财",
      "藏:正财",       "藏:伤官",       "缺:水",     "缺:火",         "神煞:月德贵人",
      "神煞:天医",     "神煞:咸池",     "神煞:华盖", "神煞:童子",     "神煞:元辰",
      "神煞:空亡",     "神煞:国印贵人", "神煞:禄神", "神煞:羊刃",     "神煞:魁罡",
      "神煞:十恶大败", "关系:拱合",     "关系:暗合", "关系:地支六合", "关系:地支六冲",
      "关系:六害",     "月令:帝旺"}},
    {"元辰 turns with the sex: a yang year of a woman",
     "庚申 辛酉 庚辰 己卯",
     "女",
     {"时支:卯",       "日主:庚",   "月令:酉",       "透:比肩",       "透:劫财",       "透:正印",
      "藏:比肩",       "藏:食神",   "藏:偏印",       "藏:劫财",       "藏:正财",       "藏:伤官",
      "缺:水",         "缺:火",     "神煞:月德贵人", "神煞:天医",     "神煞:咸池",     "神煞:华盖",
      "神煞:童子",     "神煞:空亡", "神煞:国印贵人", "神煞:禄神",     "神煞:羊刃",     "神煞:魁罡",
      "神煞:十恶大败", "关系:拱合", "关系:暗合",     "关系:地支六合", "关系:地支六冲", "关系:六害",
      "月令:帝旺"}},
    // Its first four pillars once gave 29 features.
    {"a fifth pillar: no chart, as in the query", "甲子乙丑丙寅丁卯戊辰", "男", {}},
    {"a letter between characters: no chart", "甲寅乙丑X甲酉丙寅", "男", {}},
    {"three pillars: only what does not read the hour",
     "甲子 乙丑 丙寅",
     "男",
     {"日主:丙", "月令:丑", "月令:养"}},
    {"empty text", "", "男", {}},
    {"seven characters", "甲子乙丑丙寅丁", "男", {}},
    {"a character the calculator does not know", "甲子乙丑丙寅丁猫", "男", {}},
    {"a one-byte character shifts the rest", "甲子乙丑丙寅丁1卯", "男", {}},
    {"a branch on the year stem", "子子乙丑丙寅丁卯", "男", {}},
    {"a branch as the day stem", "甲子乙丑寅寅丁卯", "男", {}},
    {"a stem on the month branch", "甲子乙乙丙寅丁卯", "男", {}},
    {"pillars the wrong way round", "子甲丑乙寅丙卯丁", "男", {}},
};

class HandChecked : public ::testing::TestWithParam<ChartCase> {
 protected:
  TarnelCalculator calculator;
};

// The hand-checked sets come from the decomposing reading with the swap box unticked.
TEST_P(HandChecked, AreTheFeaturesOfTheChart) {
  const ChartCase& c = GetParam();
  ChartFeatures source(calculator, false, ChartFeatures::Reading::DecomposeEveryChart);
  const auto reader = source.newReader();
  EXPECT_EQ(namesOf(reader->read(c.chart, c.sex)), utf8Names(c.features)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Charts, HandChecked, ::testing::ValuesIn(kChartCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Notes the third argument of every ten-god call.
class SwapWatchingCalculator : public testing::ForwardingCalculator {
 public:
  using ForwardingCalculator::ForwardingCalculator;
  // The distinct third arguments seen across every ten-god call of one reading.
  std::set<int> swapFlags;
  // Notes the flag and forwards the call unchanged, so the features read stay those of the real
  // calculator.
  std::string 取十神关系(const std::string& d, const std::string& c, int flag) override {
    swapFlags.insert(flag);
    return ForwardingCalculator::取十神关系(d, c, flag);
  }

 protected:
  void noteCall(std::string_view) override {}
};

// A ticked box is expected to send flag 0 and an unticked one flag 1, each as the only flag used
// in its reading. The feature names are the same under both states.
TEST(ChartFeatureSwapBox, TenGodsAreAskedWithTheBoxOfTheQuery) {
  TarnelCalculator real;
  const std::string chart = "甲子丁巳丙午己亥";  // 子巳午亥, whose ten gods the box turns
  for (const bool ticked : {false, true}) {
    // A fresh watcher for each state keeps the flags of one state out of the other's set.
    SwapWatchingCalculator watching(real);
    ChartFeatures source(watching, ticked, ChartFeatures::Reading::DecomposeEveryChart);
    const std::set<std::string> names = namesOf(source.newReader()->read(chart, "男"));
    EXPECT_EQ(watching.swapFlags, std::set<int>{ticked ? 0 : 1}) << ticked;
    // Stems and hidden stems are stems, which the box leaves alone.
    EXPECT_EQ(names, utf8Names({"时支:亥",       "日主:丙",   "月令:巳",       "透:偏印",
                                "透:劫财",       "透:伤官",   "藏:正官",       "藏:比肩",
                                "藏:伤官",       "藏:偏财",   "藏:劫财",       "藏:食神",
                                "藏:偏官",       "藏:偏印",   "缺:金",         "神煞:天乙贵人",
                                "神煞:童子",     "神煞:空亡", "神煞:太极贵人", "神煞:文昌贵人",
                                "神煞:天德合",   "神煞:禄神", "神煞:羊刃",     "神煞:劫煞",
                                "神煞:亡神",     "神煞:灾煞", "神煞:阴差阳错", "关系:天干五合",
                                "关系:地支六冲", "关系:暗合", "月令:临官"}))
        << ticked;
  }
}

// The family sizes add up to 118 ids. 日主 takes 0–9 and 月令 branches 10–21, and the two families of
// ten, 透 and 藏, take 22–41. 缺 then takes 42–46, 神煞 47–79, 关系 80–93, the month phases 94–105 and 时支
// 106–117.
TEST(ChartFeatureCatalog, NamesEveryFamilyInListOrder) {
  EXPECT_EQ(chartFeatureCount(), 10u + 12u + 10u + 10u + 5u + 33u + 14u + 12u + 12u);
  EXPECT_LE(chartFeatureCount(), kMaxChartFeatures);
  EXPECT_EQ(chartFeatureName(0), "日主:甲");
  EXPECT_EQ(chartFeatureName(46), "缺:土");
  EXPECT_EQ(chartFeatureName(59), "神煞:空亡");
  EXPECT_EQ(chartFeatureName(79), "神煞:天赦");
  EXPECT_EQ(chartFeatureName(80), "关系:天干五合");
  EXPECT_EQ(chartFeatureName(93), "关系:暗合");
  EXPECT_EQ(chartFeatureName(94), "月令:长生");
  EXPECT_EQ(chartFeatureName(105), "月令:养");
  EXPECT_EQ(chartFeatureName(106), "时支:子");
  EXPECT_EQ(chartFeatureName(chartFeatureCount() - 1), "时支:亥");
  EXPECT_EQ(chartFeatureId("月令:亥"), 21);
  EXPECT_EQ(chartFeatureId("透:正印"), 22);
  EXPECT_EQ(chartFeatureId("神煞:天乙贵人"), 47);
  // An unknown name gives -1 rather than an id.
  EXPECT_EQ(chartFeatureId("神煞:-"), -1);
}

}  // namespace
}  // namespace bazi
