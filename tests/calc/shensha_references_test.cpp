// A star's pillars tabled once per reference (the year, month and day pillar
// holding each of the sixty pillars) against the calculator asked chart by
// chart: the union of the three look-ups must be its answer for every chart
// of three or four sexagenary pillars, every star and every sex.

#include "analysis/shensha_references.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/chart_analysis.h"
#include "analysis/chart_text.h"
#include "analysis/pillar_relations.h"
#include "calculator_library.h"
#include "shensha_lists.h"
#include "tarnel_calculator.h"
#include "tarnel_exports.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

using testing::kShensha;
const char* const kGenders[] = {"男", "女", "", "M"};

// Each of the sixty pillars in each place, the others from seeded charts, and
// seeded charts of three pillars (the hour unknown).
std::vector<std::string> sexagenaryCharts() {
  std::mt19937 random(36);
  std::uniform_int_distribution<int> cycle(0, 59);
  std::vector<std::string> charts;
  for (int background = 0; background < 3; ++background) {
    std::array<int, 4> others{cycle(random), cycle(random), cycle(random), cycle(random)};
    for (size_t place = 0; place < 4; ++place) {
      for (int n = 0; n < 60; ++n) {
        std::array<int, 4> pillars = others;
        pillars[place] = n;
        std::string chart;
        for (int p : pillars) chart += PillarRelations::pillarText(p) + " ";
        charts.push_back(chart);
      }
    }
  }
  for (int n = 0; n < 600; ++n) {
    charts.push_back(PillarRelations::pillarText(cycle(random)) +
                     PillarRelations::pillarText(cycle(random)) +
                     PillarRelations::pillarText(cycle(random)));
  }
  return charts;
}

std::array<uint8_t, std::size(kShensha)> askedWhole(PillarCalculator& calculator,
                                                    const std::string& chart, const char* gender) {
  const std::array<std::string, 8> characters = chartCharacters(chart);
  std::array<const std::string*, 8> arguments{};
  for (size_t i = 0; i < arguments.size(); ++i) arguments[i] = &characters[i];
  std::array<uint8_t, std::size(kShensha)> pillars{};
  calculator.取全部神煞柱位表(arguments, gender, pillars);
  return pillars;
}

TEST(ShenshaReferences, TheirUnionIsWhatTheCalculatorAnswersForTheChart) {
  TarnelCalculator calculator;
  ASSERT_TRUE(tablesShensha(calculator));
  const std::vector<std::string> charts = sexagenaryCharts();
  for (const char* gender : kGenders) {
    std::vector<const ShenshaReferences*> stars;
    for (size_t k = 0; k < std::size(kShensha); ++k) {
      stars.push_back(shenshaReferencesOf(calculator, static_cast<int>(k) + 1, gender));
      ASSERT_NE(stars.back(), nullptr) << gbk::toUtf8(kShensha[k]);
    }
    int mismatches = 0;
    for (const std::string& chart : charts) {
      const std::optional<SixtyPillars> sixty = sixtyPillarsOf(readChartText(chart));
      ASSERT_TRUE(sixty.has_value()) << gbk::toUtf8(chart);
      const auto whole = askedWhole(calculator, chart, gender);
      for (size_t k = 0; k < stars.size(); ++k) {
        const auto tabled = stars[k]->pillarsOf(*sixty).to_ulong();
        if (tabled != whole[k] && ++mismatches <= 5) {
          ADD_FAILURE() << gbk::toUtf8(chart) << " " << gbk::toUtf8(gender) << " "
                        << gbk::toUtf8(kShensha[k]) << ": tabled " << tabled << ", asked "
                        << int{whole[k]};
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << gbk::toUtf8(gender);
  }
}

// Each star and sex is asked of the calculator once, whoever asks for it.
TEST(ShenshaReferences, AreKeptByTheCalculator) {
  TarnelCalculator calculator;
  const ShenshaReferences* first = shenshaReferencesOf(calculator, 1, "男");
  EXPECT_EQ(shenshaReferencesOf(calculator, 1, "男"), first);
  EXPECT_NE(shenshaReferencesOf(calculator, 1, "女"), first);
  EXPECT_EQ(shenshaReferencesOf(calculator, 0, "男"), nullptr);
  EXPECT_EQ(shenshaReferencesOf(calculator, static_cast<int>(std::size(kShensha)) + 1, "男"),
            nullptr);
}

struct ExportCase {
  const char* what;
  const char* referencePillar;
  int32_t reference;
  const char* pillar;
  const char* shensha;
  int32_t pillars;
};

// 甲 (year or day stem) finds its 天乙贵人 on 丑 and 未; the month's 天德 of
// 寅 is 丁; a reference reads only its own place.
const ExportCase kExportCases[] = {
    {"the year stem's noble on every other place", "甲子", 0, "乙丑", "天乙贵人", 0b1110},
    {"and on the year itself when it holds one", "甲午", 0, "乙丑", "天乙贵人", 0b1110},
    {"the day stem's noble", "甲子", 2, "辛未", "天乙贵人", 0b1011},
    {"the month does not read 天乙贵人", "甲子", 1, "乙丑", "天乙贵人", 0},
    {"the month's 天德 on every stem", "丙寅", 1, "丁卯", "天德贵人", 0b1101},
    {"a reference beyond the day", "甲子", 3, "乙丑", "天乙贵人", 0},
    {"a text not of the sixty pillars", "甲丑", 0, "乙丑", "天乙贵人", 0},
    {"a name not of the thirty-three", "甲子", 0, "乙丑", "天乙", 0},
};

TEST(ShenshaReferences, TheExportAnswersForOneReference) {
  CalculatorLibrary library(kCalculatorLibraryFile);
  auto* through = reinterpret_cast<decltype(::取神煞参照柱位)*>(
      library.require(reinterpret_cast<const char*>(u8"取神煞参照柱位")));
  for (const ExportCase& c : kExportCases) {
    EXPECT_EQ(through(c.referencePillar, c.reference, c.pillar, "男", c.shensha), c.pillars)
        << c.what;
  }
  EXPECT_EQ(through(nullptr, 0, nullptr, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace bazi
