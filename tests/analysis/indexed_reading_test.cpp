// A chart read from the pillar shapes must be the reading the decomposition
// gives, through the real calculator library, for every shape in every
// place, both sexes and either state of the swap box, with the hour or
// without; a text that is no chart reads as nothing either way.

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
  const char* const gaps[] = {"", " ", "　", "\t"};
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
    EXPECT_EQ(readChartText(text).shapes, pillars) << text;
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
          if (place != 3 && random() % 4 == 0) pillars[3] = kUnknownPillar;  // three pillars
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
    {"two pillars", "甲子乙丑"},
    {"seven characters", "甲子乙丑丙寅丁"},
    {"a fifth pillar", "庚午甲子甲子庚寅己卯"},
    {"a single-byte letter inside", "甲寅乙丑X甲酉丙寅"},
    {"a single-byte letter at the end", "甲子乙丑丙寅丁卯x"},
    {"foreign characters", "张三李四王五赵六"},
    {"a branch in a stem's place", "子甲乙丑丙寅丁卯"},
    {"a lone lead byte at the end", "甲子乙丑丙寅丁卯\x81"},
    {"invalid bytes", "\xFF\xFF\xFF"},
};

TEST_F(IndexedReading, TextsThatAreNoChartReadAsNothing) {
  for (const bool swap : {false, true}) {
    const PillarShapes shapes(calculator, swap);
    for (const FallbackCase& c : kFallbackCases) {
      for (const std::string gender : kGenders) {
        SCOPED_TRACE(std::string(c.name) + ", swap " + std::to_string(swap));
        EXPECT_FALSE(readChartText(c.text).isChart());
        EXPECT_EQ(readChartText(shapes, analysis, calculator, c.text, gender), ChartReading{});
        EXPECT_EQ(readChart(analysis, calculator, c.text, gender, swap), ChartReading{});
      }
    }
  }
}

TEST_F(IndexedReading, ATabIsABlankAsEverywhere) {
  const PillarShapes shapes(calculator, false);
  const ChartReading spaced =
      readChartText(shapes, analysis, calculator, "甲子 乙丑 丙寅 丁卯", "男");
  ASSERT_TRUE(spaced.readable);
  EXPECT_EQ(readChartText(shapes, analysis, calculator, "甲子\t乙丑\t丙寅\t丁卯", "男"), spaced);
  EXPECT_EQ(readChart(analysis, calculator, "甲子\t乙丑\t丙寅\t丁卯", "男", false), spaced);
}

TEST_F(IndexedReading, AChartOfThreePillarsShowsTheThree) {
  const PillarShapes shapes(calculator, false);
  const std::string text = "甲子 庚午 丙寅";
  const ChartReading three = readChartText(shapes, analysis, calculator, text, "男");
  ASSERT_TRUE(three.readable);
  EXPECT_EQ(three.pillarCount, 3);
  EXPECT_EQ(three.pillars[2].stem.character, "丙");
  EXPECT_EQ(three.pillars[3], ReadPillar{});
  for (const ReadCount& count : three.elements) {
    const int expected = count.subject == "木" || count.subject == "火" ? 2
                         : count.subject == "土"                        ? 0
                                                                        : 1;
    EXPECT_EQ(count.onChart, expected) << count.subject;
  }
  bool clash = false;
  for (const ReadRelation& relation : three.relations) {
    clash = clash || (relation.kind == "地支六冲" && relation.pillars == std::vector<int>{0, 1});
    for (int pillar : relation.pillars) EXPECT_LT(pillar, 3) << relation.kind;
  }
  EXPECT_TRUE(clash);
  EXPECT_EQ(readChart(analysis, calculator, text, "男", false), three);
}

TEST_F(IndexedReading, RandomChartsReadAsDecomposed) {
  for (const bool swap : {false, true}) {
    const PillarShapes shapes(calculator, swap);
    std::mt19937 random(swap ? 1212 : 2026);
    int indexedCharts = 0;
    for (int n = 0; n < 3000; ++n) {
      const std::string text = randomChart(random);
      const std::string gender = kGenders[random() % 2];
      indexedCharts += readChartText(text).isChart() ? 1 : 0;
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
