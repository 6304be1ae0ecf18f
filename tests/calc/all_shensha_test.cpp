// All thirteen shensha in one call against one call per shensha, through the
// binding, over charts that reach every rule: each answer must be the thirteen
// single answers packed in list order, and nothing above them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysis/chart_analysis.h"
#include "analysis/shensha_pillars.h"
#include "calculator_library.h"
#include "forwarding_calculator.h"
#include "shensha_lists.h"
#include "tarnel_calculator.h"
#include "tarnel_exports.h"
#include "text/gbk_codec.h"

namespace bazi {
namespace {

using testing::kShensha;
// Both sexes, none, and a text that is neither.
const char* const kGenders[] = {"男", "女", "", "M"};

const std::string kStems = "甲乙丙丁戊己庚辛壬癸";
const std::string kBranches = "子丑寅卯辰巳午未申酉戌亥";

std::string stem(size_t index) { return kStems.substr(2 * index, 2); }
std::string branch(size_t index) { return kBranches.substr(2 * index, 2); }
std::string pillarOf(size_t cycle) { return stem(cycle % 10) + branch(cycle % 12); }

std::array<size_t, 4> randomCycles(std::mt19937& random) {
  std::uniform_int_distribution<size_t> cycle(0, 59);
  return {cycle(random), cycle(random), cycle(random), cycle(random)};
}

std::string chartOf(const std::array<size_t, 4>& cycles) {
  return pillarOf(cycles[0]) + " " + pillarOf(cycles[1]) + " " + pillarOf(cycles[2]) + " " +
         pillarOf(cycles[3]);
}

// Each of the sixty pillars in each position, the other three from a few
// seeded charts: every reference pillar of every rule meets every pillar.
std::vector<std::string> everyPillarInEachPosition() {
  std::mt19937 random(17);
  std::vector<std::string> charts;
  for (int background = 0; background < 4; ++background) {
    const std::array<size_t, 4> others = randomCycles(random);
    for (size_t position = 0; position < 4; ++position) {
      for (size_t cycle = 0; cycle < 60; ++cycle) {
        std::array<size_t, 4> cycles = others;
        cycles[position] = cycle;
        charts.push_back(chartOf(cycles));
      }
    }
  }
  return charts;
}

std::vector<std::string> seededRandomCharts() {
  std::mt19937 random(20261212);
  std::vector<std::string> charts(3000);
  for (std::string& chart : charts) chart = chartOf(randomCycles(random));
  return charts;
}

// Any stem beside any branch: most charts have a pair of mixed polarity
// somewhere, which is no sexagenary pillar.
std::vector<std::string> anyStemBesideAnyBranch() {
  std::mt19937 random(5);
  std::uniform_int_distribution<size_t> stems(0, 9), branches(0, 11);
  std::vector<std::string> charts(2000);
  for (std::string& chart : charts) {
    for (int p = 0; p < 4; ++p) chart += stem(stems(random)) + branch(branches(random));
  }
  return charts;
}

struct ChartSource {
  const char* name;
  std::vector<std::string> (*charts)();
};

const ChartSource kSources[] = {
    {"every pillar in each position", everyPillarInEachPosition},
    {"seeded random charts", seededRandomCharts},
    {"any stem beside any branch", anyStemBesideAnyBranch},
};

// The raw answer of the export, through the binding.
uint64_t allAtOnce(PillarCalculator& calculator, const std::string& chart, const char* gender) {
  const std::array<std::string, 8> characters = chartCharacters(chart);
  std::array<const std::string*, 8> arguments{};
  for (size_t i = 0; i < arguments.size(); ++i) arguments[i] = &characters[i];
  return calculator.取全部神煞柱位(arguments, gender);
}

uint64_t oneAtATime(PillarCalculator& calculator, const std::string& chart, const char* gender) {
  uint64_t packed = 0;
  for (size_t k = 0; k < std::size(kShensha); ++k) {
    packed |= shenshaPillars(calculator, chart, gender, kShensha[k]).to_ulong() << (4 * k);
  }
  return packed;
}

TEST(AllShenshaAtOnce, EqualsEveryShenshaAskedAlone) {
  TarnelCalculator calculator;
  for (const ChartSource& source : kSources) {
    SCOPED_TRACE(source.name);
    int mismatches = 0;
    uint64_t marked = 0;  // the bits some chart has: no rule may go unreached
    for (const std::string& chart : source.charts()) {
      for (const char* gender : kGenders) {
        const uint64_t packed = allAtOnce(calculator, chart, gender);
        marked |= packed;
        if (packed != oneAtATime(calculator, chart, gender) && ++mismatches <= 5) {
          ADD_FAILURE() << gbk::toUtf8(chart) << " " << gbk::toUtf8(gender) << ": " << std::hex
                        << packed << " against " << oneAtATime(calculator, chart, gender);
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    for (size_t k = 0; k < std::size(kShensha); ++k) {
      EXPECT_NE(marked >> (4 * k) & 0xF, 0u) << "no chart has " << gbk::toUtf8(kShensha[k]);
    }
  }
}

TEST(AllShenshaAtOnce, AChartThatIsNotFourSexagenaryPillarsCarriesNone) {
  TarnelCalculator calculator;
  for (const char* chart : testing::kSpoiltCharts) {
    for (const char* gender : kGenders) {
      EXPECT_EQ(allAtOnce(calculator, chart, gender), 0u) << gbk::toUtf8(chart);
    }
  }
  // Read whole, the first spoilt chart's pillars carry 将星 on all four.
  EXPECT_EQ(allShenshaPillars(calculator, "甲子丙子戊子庚子", "男").of(7).to_ulong(), 0b1111u);
}

TEST(AllShenshaAtOnce, NullArgumentsReadAsEmptyTexts) {
  CalculatorLibrary library(kCalculatorLibraryFile);
  auto* all = reinterpret_cast<decltype(::取全部神煞柱位)*>(
      library.require(reinterpret_cast<const char*>(u8"取全部神煞柱位")));
  const char* n = nullptr;
  EXPECT_EQ(all(n, n, n, n, n, n, n, n, n), 0u);
  EXPECT_EQ(all("甲", "子", "甲", n, "甲", "子", "甲", "子", "男"), 0u);
  // A null sex is an unknown one: 元辰 (shensha 9) nowhere, the rest as with "".
  TarnelCalculator calculator;
  const uint64_t withNull = all("甲", "子", "辛", "未", "丁", "巳", "乙", "巳", n);
  EXPECT_EQ(withNull, allAtOnce(calculator, "甲子辛未丁巳乙巳", ""));
  EXPECT_EQ(withNull >> (4 * 9) & 0xF, 0u);
  EXPECT_NE(allAtOnce(calculator, "甲子辛未丁巳乙巳", "男") >> (4 * 9) & 0xF, 0u);
}

// A calculator that leaves the call to the interface's default, which asks
// one shensha at a time in ShenshaList order.
class OneShenshaAtATime final : public testing::ForwardingCalculator {
 public:
  using ForwardingCalculator::ForwardingCalculator;
  uint64_t 取全部神煞柱位(const std::array<const std::string*, 8>& characters,
                          const std::string& gender) override {
    // The interface's own answer is the one under test, past the forwarding.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    return PillarCalculator::取全部神煞柱位(characters, gender);
  }

 private:
  void noteCall(std::string_view) override {}
};

TEST(AllShenshaAtOnce, TheDefaultOfACalculatorWithoutItPacksInTheLibrarysOrder) {
  TarnelCalculator library;
  OneShenshaAtATime calculator(library);
  for (const std::string& chart : seededRandomCharts()) {
    for (const char* gender : kGenders) {
      ASSERT_EQ(allAtOnce(calculator, chart, gender), allAtOnce(library, chart, gender))
          << gbk::toUtf8(chart) << " " << gbk::toUtf8(gender);
    }
  }
}

}  // namespace
}  // namespace bazi
