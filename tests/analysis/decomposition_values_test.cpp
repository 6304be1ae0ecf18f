// Decomposition through the real calculator library, with the values a
// charting practitioner would write down for these charts.

#include <gtest/gtest.h>

#include <string>

#include "analysis/chart_analysis.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

// One slot's four fields as the real calculator should fill them.
struct Expected {
  std::string character, element, tenGod;
  int ordinal;
};

// The template works on both slot types, as both have these four fields.
template <typename Slot>
void expectSlot(const Slot& slot, const Expected& expected) {
  EXPECT_EQ(slot.character, expected.character);
  EXPECT_EQ(slot.element, expected.element);
  EXPECT_EQ(slot.tenGod, expected.tenGod);
  EXPECT_EQ(slot.ordinal, expected.ordinal);
}

class RealDecomposition : public ::testing::Test {
 protected:
  TarnelCalculator calculator;
  ChartAnalysis analysis;
};

TEST_F(RealDecomposition, AChartWithSpacesAndTheBoxClear) {
  decomposeChart(analysis, calculator, "甲子 乙丑　丙寅 丁卯", false);
  // The day stem 丙 is the reference, and it is 比肩 to itself. Ordinals count from 1: stems 甲 1 … 丁
  // 4, branches 子 1 … 卯 4.
  const Expected pillars[8] = {
      {"甲", "木", "偏印", 1}, {"子", "水", "偏官", 1}, {"乙", "木", "正印", 2},
      {"丑", "土", "伤官", 2}, {"丙", "火", "比肩", 3}, {"寅", "木", "偏印", 3},
      {"丁", "火", "劫财", 4}, {"卯", "木", "正印", 4},
  };
  // The real library gives 卯 the single hidden stem 乙, and every unused slot is empty with ordinal
  // 0.
  const Expected hidden[12] = {
      {"癸", "水", "正官", 10}, {"", "", "", 0},          {"", "", "", 0},
      {"己", "土", "伤官", 6},  {"癸", "水", "正官", 10}, {"辛", "金", "正财", 8},
      {"甲", "木", "偏印", 1},  {"丙", "火", "比肩", 3},  {"戊", "土", "食神", 5},
      {"乙", "木", "正印", 2},  {"", "", "", 0},          {"", "", "", 0},
  };
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    expectSlot(analysis.pillars[i], pillars[i]);
  }
  for (size_t k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    expectSlot(analysis.hiddenStems[k], hidden[k]);
  }
}

TEST_F(RealDecomposition, TickingTheBoxChangesOnlyTheTenGodsOfHaiZiSiWu) {
  const std::string chart = "甲子丁巳丙午己亥";
  decomposeChart(analysis, calculator, chart, false);
  // A copy of the box-clear result, taken before the second run overwrites analysis.
  const ChartAnalysis boxClear = analysis;
  decomposeChart(analysis, calculator, chart, true);

  // Day stem 丙, yang fire. Clear: 子 yang, 巳 yin, 午 yang, 亥 yin; ticked: the reverse.
  const std::string clearGods[8] = {"偏印", "偏官", "劫财", "劫财", "比肩", "比肩", "伤官", "正官"};
  const std::string tickedGods[8] = {"偏印", "正官", "劫财", "比肩",
                                     "比肩", "劫财", "伤官", "偏官"};
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(boxClear.pillars[i].tenGod, clearGods[i]);
    EXPECT_EQ(analysis.pillars[i].tenGod, tickedGods[i]);
    EXPECT_EQ(analysis.pillars[i].character, boxClear.pillars[i].character);
    EXPECT_EQ(analysis.pillars[i].element, boxClear.pillars[i].element);
    EXPECT_EQ(analysis.pillars[i].ordinal, boxClear.pillars[i].ordinal);
  }
  // The box leaves the hidden stems, ten gods included, untouched.
  for (size_t k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(analysis.hiddenStems[k].character, boxClear.hiddenStems[k].character);
    EXPECT_EQ(analysis.hiddenStems[k].element, boxClear.hiddenStems[k].element);
    EXPECT_EQ(analysis.hiddenStems[k].tenGod, boxClear.hiddenStems[k].tenGod);
    EXPECT_EQ(analysis.hiddenStems[k].ordinal, boxClear.hiddenStems[k].ordinal);
  }
}

// For each of the ten day stems, with the box either way, the day stem's ten god must be 比肩. Stems
// of odd index stand on 寅 with unlike parity, which the text reading accepts.
TEST_F(RealDecomposition, TheDayStemIsItsOwnShoulder) {
  for (const std::string stem : {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"}) {
    SCOPED_TRACE(stem);
    for (bool ticked : {false, true}) {
      decomposeChart(analysis, calculator, "甲子乙丑" + stem + "寅丁卯", ticked);
      EXPECT_EQ(analysis.pillars[kDayStem].tenGod, "比肩");
    }
  }
}

// Every slot of the earlier full chart must return to empty strings and ordinal 0.
TEST_F(RealDecomposition, AnEmptyChartLeavesEverythingEmpty) {
  decomposeChart(analysis, calculator, "甲子乙丑丙寅丁卯", false);
  decomposeChart(analysis, calculator, "", false);
  for (const PillarSlot& pillar : analysis.pillars) expectSlot(pillar, {"", "", "", 0});
  for (const HiddenStemSlot& slot : analysis.hiddenStems) expectSlot(slot, {"", "", "", 0});
}

// Only the hour is empty: its stem, its branch and its hidden-stem slots 9 to 11.
TEST_F(RealDecomposition, ThreePillarsLeaveTheHourEmpty) {
  decomposeChart(analysis, calculator, "甲子 乙丑 丙寅", false);
  EXPECT_EQ(analysis.chart.pillarCount, 3);
  expectSlot(analysis.pillars[kDayStem], {"丙", "火", "比肩", 3});
  expectSlot(analysis.pillars[kHourStem], {"", "", "", 0});
  expectSlot(analysis.pillars[kHourBranch], {"", "", "", 0});
  for (size_t k = 9; k < 12; ++k) expectSlot(analysis.hiddenStems[k], {"", "", "", 0});
}

// Such texts were once cut into two-byte pieces: "甲子乙1丑…" gave a month
// branch "1\xB3" and the day stem the second byte of 丑 and the first of 丙.
TEST_F(RealDecomposition, TextsThatAreNoChartLeaveEverythingEmpty) {
  // The texts fail as follows: a digit in place of the last branch, a digit inside a pillar, a
  // branch before its stem, and five pillars.
  for (const char* text :
       {"甲子乙丑丙寅丁1", "甲子乙1丑丙寅丁卯", "甲子乙丑寅丙丁卯", "甲子乙丑丙寅丁卯戊辰"}) {
    SCOPED_TRACE(text);
    decomposeChart(analysis, calculator, text, false);
    EXPECT_FALSE(analysis.chart.isChart());
    for (const PillarSlot& pillar : analysis.pillars) expectSlot(pillar, {"", "", "", 0});
    for (const HiddenStemSlot& slot : analysis.hiddenStems) expectSlot(slot, {"", "", "", 0});
  }
}

}  // namespace
}  // namespace bazi
