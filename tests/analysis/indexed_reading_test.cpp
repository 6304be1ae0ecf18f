// A chart of four stem-branch pairs read from the pillar shapes must be the
// reading the decomposition gives, through the real calculator library, for
// every shape in every place, both sexes and either state of the swap box;
// every other text is still decomposed.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../query/random_panels.h"
#include "counting_calculator.h"
#include "reading/chart_reading.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

const char* const kGenders[] = {"男", "女"};

std::string chartText(const std::array<uint8_t, 4>& pillars, std::mt19937& random) {
  const char* const gaps[] = {"", " ", "　"};
  std::string text;
  for (uint8_t q : pillars) {
    text += ChartIndex::stemOf(q) + ChartIndex::branchOf(q) + gaps[random() % 3];
  }
  return text;
}

class IndexedReading : public ::testing::Test {
 protected:
  // The reading through the shapes, after checking the text gives the pillars.
  ChartReading indexed(const PillarShapes& shapes, const std::string& text,
                       const std::array<uint8_t, 4>& pillars, const std::string& gender) {
    std::array<uint8_t, 4> read{};
    EXPECT_TRUE(ChartIndex::readPillars(text, read)) << text;
    EXPECT_EQ(read, pillars) << text;
    return readIndexedChart(shapes, calculator, pillars, gender);
  }

  TarnelCalculator calculator;
  ChartAnalysis analysis;
};

TEST_F(IndexedReading, IsTheDecomposedOneForEveryShapeInEveryPlace) {
  for (const bool swap : {false, true}) {
    const PillarShapes shapes(calculator, swap);
    std::mt19937 random(swap ? 31 : 7);
    for (size_t place = 0; place < 4; ++place) {
      for (int shape = 0; shape < kPillarShapes; ++shape) {
        for (const std::string gender : kGenders) {
          std::array<uint8_t, 4> pillars{};
          for (uint8_t& q : pillars) q = static_cast<uint8_t>(random() % kPillarShapes);
          pillars[place] = static_cast<uint8_t>(shape);
          const std::string text = chartText(pillars, random);
          const ChartReading expected = readChart(analysis, calculator, text, gender, swap);
          ASSERT_EQ(indexed(shapes, text, pillars, gender), expected)
              << "[" << text << "] " << gender << " swap " << swap;
        }
      }
    }
  }
}

TEST_F(IndexedReading, EverySexagenaryChartOfOneCycleStepReadsAsDecomposed) {
  // The sixty pillars of the cycle in every place at once, so each day stem
  // meets every pillar in every other place.
  for (const bool swap : {false, true}) {
    const PillarShapes shapes(calculator, swap);
    std::mt19937 random(swap ? 3 : 11);
    for (int cycle = 0; cycle < 60; ++cycle) {
      for (int step : {1, 7, 13}) {
        std::array<uint8_t, 4> pillars{};
        for (size_t p = 0; p < 4; ++p) {
          const int c = (cycle + step * static_cast<int>(p)) % 60;
          pillars[p] = static_cast<uint8_t>(c % 10 * kIndexBranches + c % 12);
        }
        const std::string text = chartText(pillars, random);
        const std::string gender = kGenders[cycle % 2];
        const ChartReading expected = readChart(analysis, calculator, text, gender, swap);
        ASSERT_TRUE(expected.readable) << text;
        ASSERT_EQ(indexed(shapes, text, pillars, gender), expected)
            << "[" << text << "] swap " << swap;
      }
    }
  }
}

TEST_F(IndexedReading, AsksTheCalculatorOnlyForTheShensha) {
  testing::CountingCalculator counting(calculator);
  const PillarShapes shapes(counting, false);
  pillarRelationsOf(counting);  // the tables of the sixty pillars, asked once for every chart
  counting.reset();
  const ChartReading reading = readChartText(shapes, analysis, counting, "甲子乙丑丙寅丁卯", "男");
  ASSERT_TRUE(reading.readable);
  EXPECT_EQ(counting.totalCalls(), 1);
  EXPECT_EQ(counting.calls("allShenshaPillars"), 1);
  EXPECT_TRUE(analysis.pillars[0].character.empty());  // the analysis state is left alone
}

struct FallbackCase {
  const char* name;
  const char* text;
};

const FallbackCase kFallbackCases[] = {
    {"empty", ""},
    {"short", "甲子乙丑丙寅"},
    {"seven characters", "甲子乙丑丙寅丁"},
    {"a fifth pillar", "甲子乙丑丙寅丁卯戊辰"},
    {"a single-byte letter inside", "甲子乙丑x丙寅丁卯"},
    {"a single-byte letter at the end", "甲子乙丑丙寅丁卯x"},
    {"a tab between pillars", "甲子\t乙丑丙寅丁卯"},
    {"foreign characters", "张三李四王五赵六"},
    {"a branch in a stem's place", "子甲乙丑丙寅丁卯"},
    {"a lone lead byte at the end", "甲子乙丑丙寅丁卯\x81"},
    {"invalid bytes", "\xFF\xFF\xFF"},
};

TEST_F(IndexedReading, OtherTextsAreDecomposedAsBefore) {
  for (const bool swap : {false, true}) {
    const PillarShapes shapes(calculator, swap);
    for (const FallbackCase& c : kFallbackCases) {
      for (const std::string gender : kGenders) {
        SCOPED_TRACE(std::string(c.name) + ", swap " + std::to_string(swap));
        std::array<uint8_t, 4> pillars{};
        EXPECT_FALSE(ChartIndex::readPillars(c.text, pillars));
        ChartAnalysis before;
        const ChartReading expected = readChart(before, calculator, c.text, gender, swap);
        analysis = ChartAnalysis{};
        EXPECT_EQ(readChartText(shapes, analysis, calculator, c.text, gender), expected);
        EXPECT_EQ(analysis.pillars[0].character, before.pillars[0].character);
        EXPECT_EQ(analysis.hiddenStems[0].tenGod, before.hiddenStems[0].tenGod);
      }
    }
  }
}

TEST_F(IndexedReading, RandomChartsReadAsDecomposed) {
  for (const bool swap : {false, true}) {
    const PillarShapes shapes(calculator, swap);
    std::mt19937 random(swap ? 1212 : 2026);
    int indexedCharts = 0;
    for (int n = 0; n < 3000; ++n) {
      const std::string text = randomChart(random);
      const std::string gender = kGenders[random() % 2];
      std::array<uint8_t, 4> pillars{};
      indexedCharts += ChartIndex::readPillars(text, pillars) ? 1 : 0;
      ChartAnalysis decomposed;
      ASSERT_EQ(readChartText(shapes, analysis, calculator, text, gender),
                readChart(decomposed, calculator, text, gender, swap))
          << "chart " << n << " [" << text << "] swap " << swap;
    }
    EXPECT_GT(indexedCharts, 2000);  // both paths taken
    EXPECT_LT(indexedCharts, 3000);
  }
}

}  // namespace
}  // namespace bazi
