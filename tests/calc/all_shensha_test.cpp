// All shensha in one call against one call per shensha, through the binding,
// over charts that reach every rule: each answer must be the single answers in
// list order, and the word of the first thirteen what it always was.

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

using Table = std::array<uint8_t, std::size(kShensha)>;

std::array<const std::string*, 8> argumentsOf(const std::array<std::string, 8>& characters) {
  std::array<const std::string*, 8> arguments{};
  for (size_t i = 0; i < arguments.size(); ++i) arguments[i] = &characters[i];
  return arguments;
}

// The raw answers of the two exports, through the binding.
Table table(PillarCalculator& calculator, const std::string& chart, const char* gender) {
  Table pillars{};
  calculator.取全部神煞柱位表(argumentsOf(chartCharacters(chart)), gender, pillars);
  return pillars;
}

uint64_t packed(TarnelCalculator& calculator, const std::string& chart, const char* gender) {
  return calculator.取全部神煞柱位(argumentsOf(chartCharacters(chart)), gender);
}

Table oneAtATime(PillarCalculator& calculator, const std::string& chart, const char* gender) {
  Table pillars{};
  for (size_t k = 0; k < std::size(kShensha); ++k) {
    pillars[k] =
        static_cast<uint8_t>(shenshaPillars(calculator, chart, gender, kShensha[k]).to_ulong());
  }
  return pillars;
}

// The first thirteen of a table, four bits each, as the packed export has
// always answered.
uint64_t firstThirteenPacked(const Table& pillars) {
  uint64_t word = 0;
  for (size_t k = 0; k < 13; ++k) word |= uint64_t{pillars[k]} << (4 * k);
  return word;
}

std::string shown(const Table& pillars) {
  std::string text;
  for (uint8_t p : pillars) text += "0123456789abcdef"[p & 0xF];
  return text;
}

TEST(AllShenshaAtOnce, EqualsEveryShenshaAskedAlone) {
  TarnelCalculator calculator;
  for (const ChartSource& source : kSources) {
    SCOPED_TRACE(source.name);
    int mismatches = 0;
    Table marked{};  // the pillars some chart has: no rule may go unreached
    for (const std::string& chart : source.charts()) {
      for (const char* gender : kGenders) {
        const Table all = table(calculator, chart, gender);
        for (size_t k = 0; k < all.size(); ++k) marked[k] |= all[k];
        const Table alone = oneAtATime(calculator, chart, gender);
        if (all != alone && ++mismatches <= 5) {
          ADD_FAILURE() << gbk::toUtf8(chart) << " " << gbk::toUtf8(gender) << ": " << shown(all)
                        << " against " << shown(alone);
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    for (size_t k = 0; k < std::size(kShensha); ++k) {
      EXPECT_NE(marked[k], 0u) << "no chart has " << gbk::toUtf8(kShensha[k]);
    }
  }
}

// The word of the first thirteen answers as it always has: the table's first
// thirteen entries, nothing above them.
TEST(AllShenshaAtOnce, ThePackedWordHoldsTheFirstThirteenAsBefore) {
  TarnelCalculator calculator;
  for (const ChartSource& source : kSources) {
    for (const std::string& chart : source.charts()) {
      for (const char* gender : kGenders) {
        ASSERT_EQ(packed(calculator, chart, gender),
                  firstThirteenPacked(table(calculator, chart, gender)))
            << source.name << ": " << gbk::toUtf8(chart) << " " << gbk::toUtf8(gender);
      }
    }
  }
}

TEST(AllShenshaAtOnce, AChartThatIsNotFourSexagenaryPillarsCarriesNone) {
  TarnelCalculator calculator;
  for (const char* chart : testing::kSpoiltCharts) {
    for (const char* gender : kGenders) {
      EXPECT_EQ(table(calculator, chart, gender), Table{}) << gbk::toUtf8(chart);
      EXPECT_EQ(packed(calculator, chart, gender), 0u) << gbk::toUtf8(chart);
    }
  }
  // Read whole, the first spoilt chart's pillars carry 将星 on all four.
  EXPECT_EQ(allShenshaPillars(calculator, "甲子丙子戊子庚子", "男").of(7).to_ulong(), 0b1111u);
}

TEST(AllShenshaAtOnce, NullArgumentsReadAsEmptyTexts) {
  CalculatorLibrary library(kCalculatorLibraryFile);
  auto* word = reinterpret_cast<decltype(::取全部神煞柱位)*>(
      library.require(reinterpret_cast<const char*>(u8"取全部神煞柱位")));
  auto* all = reinterpret_cast<decltype(::取全部神煞柱位表)*>(
      library.require(reinterpret_cast<const char*>(u8"取全部神煞柱位表")));
  const char* n = nullptr;
  Table pillars;
  pillars.fill(0xFF);
  EXPECT_EQ(word(n, n, n, n, n, n, n, n, n), 0u);
  EXPECT_EQ(all(n, n, n, n, n, n, n, n, n, pillars.data(), 33), 33);
  EXPECT_EQ(pillars, Table{});
  EXPECT_EQ(word("甲", "子", "甲", n, "甲", "子", "甲", "子", "男"), 0u);
  // A null sex is an unknown one: 元辰 (shensha 9) nowhere, the rest as with "".
  TarnelCalculator calculator;
  const uint64_t withNull = word("甲", "子", "辛", "未", "丁", "巳", "乙", "巳", n);
  EXPECT_EQ(withNull, packed(calculator, "甲子辛未丁巳乙巳", ""));
  EXPECT_EQ(withNull >> (4 * 9) & 0xF, 0u);
  EXPECT_NE(packed(calculator, "甲子辛未丁巳乙巳", "男") >> (4 * 9) & 0xF, 0u);
  all("甲", "子", "辛", "未", "丁", "巳", "乙", "巳", n, pillars.data(), 33);
  EXPECT_EQ(pillars, table(calculator, "甲子辛未丁巳乙巳", ""));
}

// The table export writes no further than the caller's room, and says where
// its own list ends when the room is larger.
TEST(AllShenshaAtOnce, TheTableKeepsToTheCallersRoom) {
  CalculatorLibrary library(kCalculatorLibraryFile);
  auto* all = reinterpret_cast<decltype(::取全部神煞柱位表)*>(
      library.require(reinterpret_cast<const char*>(u8"取全部神煞柱位表")));
  // 甲子 ×4: 将星 (6) and 太极贵人 (13) on all four pillars.
  const char* c[] = {"甲", "子", "甲", "子", "甲", "子", "甲", "子"};
  const auto ask = [&](uint8_t* pillars, int32_t room) {
    return all(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], "男", pillars, room);
  };
  std::array<uint8_t, 40> pillars{};
  pillars.fill(0xEE);
  EXPECT_EQ(ask(pillars.data(), 0), 0);
  EXPECT_EQ(ask(pillars.data(), -5), 0);
  EXPECT_EQ(ask(nullptr, 33), 0);
  EXPECT_EQ(pillars[0], 0xEE);
  EXPECT_EQ(ask(pillars.data(), 7), 7);
  EXPECT_EQ(pillars[6], 0b1111);
  EXPECT_EQ(pillars[7], 0xEE);
  EXPECT_EQ(ask(pillars.data(), 40), 33);
  EXPECT_EQ(pillars[13], 0b1111);
  EXPECT_EQ(pillars[33], 0xEE);
  // The binding clears what the library left unwritten.
  TarnelCalculator calculator;
  const std::array<std::string, 8> characters = chartCharacters("甲子甲子甲子甲子");
  calculator.取全部神煞柱位表(argumentsOf(characters), "男", pillars);
  EXPECT_EQ(pillars[13], 0b1111);
  for (size_t k = 33; k < pillars.size(); ++k) EXPECT_EQ(pillars[k], 0u) << k;
}

// A calculator that leaves the call to the interface's default, which asks
// one shensha at a time in ShenshaList order.
class OneShenshaAtATime final : public testing::ForwardingCalculator {
 public:
  using ForwardingCalculator::ForwardingCalculator;
  void 取全部神煞柱位表(const std::array<const std::string*, 8>& characters,
                        const std::string& gender, std::span<uint8_t> pillars) override {
    // The interface's own answer is the one under test, past the forwarding.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    PillarCalculator::取全部神煞柱位表(characters, gender, pillars);
  }

 private:
  void noteCall(std::string_view) override {}
};

TEST(AllShenshaAtOnce, TheDefaultOfACalculatorWithoutItFillsInTheLibrarysOrder) {
  TarnelCalculator library;
  OneShenshaAtATime calculator(library);
  for (const std::string& chart : seededRandomCharts()) {
    for (const char* gender : kGenders) {
      ASSERT_EQ(table(calculator, chart, gender), table(library, chart, gender))
          << gbk::toUtf8(chart) << " " << gbk::toUtf8(gender);
    }
  }
}

}  // namespace
}  // namespace bazi
