// The chart features read through the pillar shapes must be those the
// decomposition gives, for every chart text and either state of the swap box.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../query/random_panels.h"
#include "stats/chart_features.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

// One chart read for one sex, to be compared between the indexed and the decomposing readings.
struct SameFeaturesCase {
  const char* name;
  const char* chart;
  const char* sex;
  bool readable;  // whether the chart has any chart feature at all
};

const SameFeaturesCase kSameFeaturesCases[] = {
    {"four sexagenary pillars", "甲子乙丑丙寅丁卯", "男", true},
    {"元辰 for a woman", "庚申 辛酉 庚辰 己卯", "女", true},
    {"a sex neither 男 nor 女", "庚申辛酉庚辰己卯", "x", true},
    {"pairs that are no sexagenary pillars", "甲丑乙子丙卯丁寅", "男", false},
    {"one pair no sexagenary pillar", "甲子乙丑丙寅丁辰", "女", false},
    {"full-width and ASCII blanks", "　甲子 乙丑　丙寅 丁卯 ", "男", true},
    {"a fifth pillar: no chart", "甲子乙丑丙寅丁卯戊辰", "男", false},
    {"a tab between pillars", "甲子\t乙丑\t丙寅\t丁卯", "男", true},
    {"three pillars", "甲子乙丑丙寅", "女", true},
    {"three pillars, one no pillar of the cycle", "甲子乙丑丙卯", "女", false},
    {"empty text", "", "男", false},
    {"seven characters", "甲子乙丑丙寅丁", "男", false},
    {"a character the calculator does not know", "甲子乙丑丙寅丁猫", "男", false},
    {"a one-byte character shifts the rest", "甲子乙丑丙寅丁1卯", "男", false},
    {"a branch as the day stem", "甲子乙丑寅寅丁卯", "男", false},
    {"pillars the wrong way round", "子甲丑乙寅丙卯丁", "男", false},
    {"a lone lead byte at the end", "甲子乙丑丙寅丁卯\x81", "男", false},
};

class IndexedFeatures : public ::testing::TestWithParam<SameFeaturesCase> {
 protected:
  TarnelCalculator calculator;
};

// Both readings run under each state of the swap box. The decomposed set is also checked against
// readable, so the cases cover both empty and non-empty feature sets.
TEST_P(IndexedFeatures, AreTheDecomposedOnes) {
  const SameFeaturesCase& c = GetParam();
  for (const bool swap : {false, true}) {
    // This reading decomposes the chart through the calculator. The one below uses the default
    // reading of ChartFeatures.
    ChartFeatures decomposed(calculator, swap, ChartFeatures::Reading::DecomposeEveryChart);
    ChartFeatures indexed(calculator, swap);
    const ChartFeatureSet expected = decomposed.newReader()->read(c.chart, c.sex);
    EXPECT_EQ(indexed.newReader()->read(c.chart, c.sex), expected) << c.name << ", swap " << swap;
    EXPECT_EQ(expected.any(), c.readable) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Charts, IndexedFeatures, ::testing::ValuesIn(kSameFeaturesCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Random charts from randomChart, oddities included, with sexes that are blank, not 男 or 女, or
// carry a leading space. Fixed seeds, one for each swap state, make any failure reproducible.
TEST(IndexedFeaturesRandom, AreTheDecomposedOnesOnRandomCharts) {
  TarnelCalculator calculator;
  const std::string sexes[] = {"男", "女", "", "M", " 女"};
  for (const bool swap : {false, true}) {
    std::mt19937 random(swap ? 17 : 4);
    ChartFeatures decomposed(calculator, swap, ChartFeatures::Reading::DecomposeEveryChart);
    ChartFeatures indexed(calculator, swap);
    const auto literal = decomposed.newReader();
    const auto fast = indexed.newReader();
    for (int n = 0; n < 4000; ++n) {
      const std::string chart = randomChart(random);
      const std::string& sex = sexes[random() % std::size(sexes)];
      // ASSERT stops at the first difference and reports the chart's number and text.
      ASSERT_EQ(fast->read(chart, sex), literal->read(chart, sex))
          << "chart " << n << " [" << chart << "] swap " << swap;
    }
  }
}

}  // namespace
}  // namespace bazi
