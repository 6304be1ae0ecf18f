// Confirming on the validation half: the one-sided test against scipy's,
// the direction taken from exploration, and — on random data with no true
// effect — no more false confirmations than the level allows.

#include "stats/confirmation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "records/record_table.h"
#include "stats/held_out_half.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

// From scipy.stats.fisher_exact([[k, n-k], [K-k, N-n-K+k]], alternative).
struct OneSidedCase {
  const char* label;
  FeatureTable table;
  double greater, less;
};

const OneSidedCase kOneSidedCases[] = {
    {"MoreCommon", {12, 40, 42, 200}, 0.0918130662028, 0.958885887923},
    {"Rarer", {3, 40, 42, 200}, 0.997417917317, 0.0118969698774},
    {"NoneOfTheGroup", {0, 10, 5, 30}, 1, 0.10879541914},
    {"AllOfTheGroup", {10, 10, 12, 30}, 2.19670384588e-06, 1},
    {"Middling", {7, 15, 20, 60}, 0.170941965221, 0.941131599186},
};

class FisherOneSided : public ::testing::TestWithParam<OneSidedCase> {};

TEST_P(FisherOneSided, MatchesScipy) {
  const OneSidedCase& c = GetParam();
  EXPECT_NEAR(fisherOneSided(c.table, true), c.greater, 1e-9 * c.greater + 1e-15);
  EXPECT_NEAR(fisherOneSided(c.table, false), c.less, 1e-9 * c.less + 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Tables, FisherOneSided, ::testing::ValuesIn(kOneSidedCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Confirmation, TestsInTheDirectionExplorationFoundOverTheMarkedFeaturesAlone) {
  std::vector<FeatureStat> exploration = {featureStatOf("日主:甲", 12, 40, 42, 200),
                                          featureStatOf("日主:乙", 3, 40, 42, 200)};
  rankByQ(exploration);
  StatsReport validation;
  validation.first.charts = 40;
  validation.second.charts = 200;
  // 甲 is again more common, 乙 now more common too: the wrong way.
  validation.rows = {featureStatOf("日主:甲", 14, 40, 40, 200),
                     featureStatOf("日主:乙", 12, 40, 42, 200)};
  const std::vector<Confirmation> checked =
      confirmFeatures(exploration, validation, {"日主:乙", "日主:甲"});
  ASSERT_EQ(checked.size(), 2u);
  EXPECT_EQ(checked[0].feature, "日主:乙");
  EXPECT_NEAR(checked[0].p, fisherOneSided({12, 40, 42, 200}, false), 1e-15);
  EXPECT_FALSE(checked[0].confirmed);
  EXPECT_EQ(checked[1].feature, "日主:甲");
  const double p = fisherOneSided({14, 40, 40, 200}, true);
  EXPECT_NEAR(checked[1].p, p, 1e-15);
  EXPECT_NEAR(checked[1].q, benjaminiHochberg(std::vector<double>{checked[0].p, p})[1], 1e-15);
  EXPECT_TRUE(checked[1].confirmed);
  EXPECT_DOUBLE_EQ(checked[1].explorationLift,
                   exploration[0].feature == "日主:甲" ? exploration[0].lift : exploration[1].lift);
}

// A random chart of four pillars of the sixty.
std::string randomChart(std::mt19937_64& random) {
  static const char* const stems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
  static const char* const branches[] = {"子", "丑", "寅", "卯", "辰", "巳",
                                         "午", "未", "申", "酉", "戌", "亥"};
  std::string chart;
  for (int pillar = 0; pillar < 4; ++pillar) {
    const int cycle = static_cast<int>(random() % 60);
    if (pillar > 0) chart += ' ';
    chart += std::string(stems[cycle % 10]) + branches[cycle % 12];
  }
  return chart;
}

TEST(Confirmation, RandomStudiesWithNoTrueEffectConfirmNoMoreThanTheLevelAllows) {
  constexpr int kStudies = 200;
  constexpr size_t kMarked = 5;  // the top five by q of each exploration
  TarnelCalculator calculator;
  StatsSettings settings;
  settings.calendar = false;
  settings.counting.threads = 1;
  int studiesWithAFalseConfirmation = 0;
  for (int study = 0; study < kStudies; ++study) {
    std::mt19937_64 random(1000 + study);
    ChartTable collection;
    collection.writeTitles();
    std::vector<size_t> matched;
    for (int r = 0; r < 400; ++r) {
      ChartRecord record;
      record[0] = "s" + std::to_string(study) + "r" + std::to_string(r);
      record[kChartField] = randomChart(random);
      collection.appendRecord(record);
      // A group chosen apart from the charts: no feature has a true effect.
      if (random() % 10 < 3) matched.push_back(static_cast<size_t>(r) + 1);
    }
    ChartTable matches;
    matches.appendShared(collection, matched);
    const auto exploration = matchStatistics(recordsOfHalf(matches, Half::Exploration),
                                             recordsOfHalf(collection, Half::Exploration),
                                             calculator, false, settings, nullptr);
    const auto validation = matchStatistics(recordsOfHalf(matches, Half::Validation),
                                            recordsOfHalf(collection, Half::Validation), calculator,
                                            false, settings, nullptr);
    ASSERT_TRUE(exploration && validation);
    std::vector<std::string> marked;
    for (size_t i = 0; i < kMarked && i < exploration->rows.size(); ++i) {
      marked.push_back(exploration->rows[i].feature);
    }
    bool any = false;
    for (const Confirmation& c : confirmFeatures(exploration->rows, *validation, marked)) {
      any = any || c.confirmed;
    }
    studiesWithAFalseConfirmation += any;
  }
  // Under no effect Benjamini–Hochberg keeps the chance of any confirmation
  // in a study at most 0.05: at most 10 of 200 expected, and more than 21
  // has a probability below 0.001 (binomial). Discrete one-sided tests keep
  // it below the level, so no lower bound is asked for.
  EXPECT_LE(studiesWithAFalseConfirmation, 21);
  RecordProperty("false_confirmations", studiesWithAFalseConfirmation);
}

}  // namespace
}  // namespace bazi
