// What decomposition asks the calculator, in which order, and where each
// answer lands.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analysis/chart_analysis.h"
#include "recording_calculator.h"

namespace bazi {
namespace {

using fakes::CalculatorCall;
using fakes::RecordingCalculator;

const std::string kChart = "甲子乙丑丙寅丁卯";
const std::vector<std::string> kCharacters = {"甲", "子", "乙", "丑", "丙", "寅", "丁", "卯"};

class Decomposition : public ::testing::Test {
 protected:
  Decomposition() {
    // These are canned answers to 取地支藏干 for each branch. 子, 丑 and 寅 give one to three stems, but 卯
    // gives four, which is eight bytes, so the tests expect all of 卯's slots to stay empty.
    calculator.hiddenStemsOf = {{"子", "癸"}, {"丑", "己癸辛"}, {"寅", "甲丙"}, {"卯", "乙丙丁戊"}};
  }

  // Counts the recorded calls by function name.
  std::map<std::string, int> callsPerFunction() const {
    std::map<std::string, int> counts;
    for (const CalculatorCall& call : calculator.calls) ++counts[call.function];
    return counts;
  }

  RecordingCalculator calculator;
  ChartAnalysis analysis;
};

// The three calls each hidden-stem slot gets, empty slots included.
void addSlotCalls(std::vector<CalculatorCall>& calls, const std::string& stem) {
  // The day stem 丙 of kChart is the reference. "1" is the third argument when the box is clear.
  calls.push_back({"取十神关系", {"丙", stem, "1"}});
  calls.push_back({"取干支五行", {stem}});
  calls.push_back({"取干支序数", {stem}});
}

// The order is: elements of all eight characters, then their ordinals, then their ten gods against
// the day stem. After that, for each branch in chart order, comes one hidden-stem query followed
// by three slot calls each, which makes 8 * 3 + 4 * (1 + 3 * 3) = 64 calls.
TEST_F(Decomposition, AsksPillarByPillarStepByStepThenBranchByBranch) {
  decomposeChart(analysis, calculator, kChart, false);

  std::vector<CalculatorCall> expected;
  for (const std::string& c : kCharacters) expected.push_back({"取干支五行", {c}});
  for (const std::string& c : kCharacters) expected.push_back({"取干支序数", {c}});
  for (const std::string& c : kCharacters) expected.push_back({"取十神关系", {"丙", c, "1"}});
  expected.push_back({"取地支藏干", {"子"}});
  // 子 answers one stem, yet its two empty slots still get all three calls.
  for (const char* stem : {"癸", "", ""}) addSlotCalls(expected, stem);
  expected.push_back({"取地支藏干", {"丑"}});
  for (const char* stem : {"己", "癸", "辛"}) addSlotCalls(expected, stem);
  expected.push_back({"取地支藏干", {"寅"}});
  for (const char* stem : {"甲", "丙", ""}) addSlotCalls(expected, stem);
  // Eight bytes are no hidden-stem text: all three slots stay empty.
  expected.push_back({"取地支藏干", {"卯"}});
  for (const char* stem : {"", "", ""}) addSlotCalls(expected, stem);
  EXPECT_EQ(calculator.calls, expected);
}

// 8 pillar slots + 12 hidden-stem slots = 20 calls for each of the three per-slot functions, plus
// 4 hidden-stem queries, giving 64 calls. The text being empty changes no count, only the
// arguments.
TEST_F(Decomposition, AnEmptyChartStillCostsSixtyFourCalls) {
  decomposeChart(analysis, calculator, "", false);
  const std::map<std::string, int> expected = {
      {"取干支五行", 20}, {"取干支序数", 20}, {"取十神关系", 20}, {"取地支藏干", 4}};
  EXPECT_EQ(callsPerFunction(), expected);
  // With no text, every first argument is empty, and a ten-god call gets an empty day stem and an
  // empty character.
  for (const CalculatorCall& call : calculator.calls) {
    EXPECT_EQ(call.arguments[0], "");
    if (call.function == "取十神关系") {
      EXPECT_EQ(call.arguments[1], "");
    }
  }
}

// Same chart twice: the call lists must match one for one, except that every ten-god call's "1"
// with the box clear becomes "0" with it ticked.
TEST_F(Decomposition, TheBoxDecidesOnlyTheThirdArgumentOfTenGodCalls) {
  decomposeChart(analysis, calculator, kChart, false);
  std::vector<CalculatorCall> boxClear = calculator.calls;
  calculator.calls.clear();
  decomposeChart(analysis, calculator, kChart, true);
  ASSERT_EQ(calculator.calls.size(), boxClear.size());
  for (size_t i = 0; i < boxClear.size(); ++i) {
    if (boxClear[i].function == "取十神关系") {
      ASSERT_EQ(boxClear[i].arguments[2], "1");
      boxClear[i].arguments[2] = "0";
    }
    EXPECT_EQ(calculator.calls[i], boxClear[i]) << "call " << i;
  }
}

TEST_F(Decomposition, EachAnswerLandsInItsOwnPillar) {
  // Ticked, so the fake's ten god is the one for third argument 0.
  decomposeChart(analysis, calculator, kChart, true);
  for (size_t i = 0; i < 8; ++i) {
    const PillarSlot& pillar = analysis.pillars[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(pillar.character, kCharacters[i]);
    EXPECT_EQ(pillar.element, RecordingCalculator::elementFor(kCharacters[i]));
    EXPECT_EQ(pillar.ordinal, RecordingCalculator::ordinalFor(kCharacters[i]));
    EXPECT_EQ(pillar.tenGod, RecordingCalculator::tenGodFor("丙", kCharacters[i], 0));
  }
}

struct HiddenStemCase {
  const char* what;
  std::string answer;
  std::vector<std::string> slots;
};

// A text of one to three stems fills that many slots from the first. A text of odd length, or one
// of four stems, leaves all three slots empty rather than filling part of them.
TEST_F(Decomposition, HiddenStemTextIsCutIntoSlotsByItsLength) {
  const HiddenStemCase cases[] = {
      {"one stem", "癸", {"癸", "", ""}},
      {"two stems", "丁己", {"丁", "己", ""}},
      {"three stems", "戊乙癸", {"戊", "乙", "癸"}},
      {"none", "", {"", "", ""}},
      {"odd length", "甲a", {"", "", ""}},
      {"too long", "甲乙丙丁", {"", "", ""}},
  };
  for (const HiddenStemCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The hour branch, so the slots are the last three.
    calculator.hiddenStemsOf = {{"卯", c.answer}};
    decomposeChart(analysis, calculator, kChart, false);
    for (size_t k = 0; k < 3; ++k) {
      // Three slots per branch in chart order, so the hour branch holds 9 to 11.
      const HiddenStemSlot& slot = analysis.hiddenStems[9 + k];
      EXPECT_EQ(slot.character, c.slots[k]);
      EXPECT_EQ(slot.element, RecordingCalculator::elementFor(c.slots[k]));
      EXPECT_EQ(slot.ordinal, RecordingCalculator::ordinalFor(c.slots[k]));
      // The box is clear, so hidden stems take third argument 1, as in addSlotCalls.
      EXPECT_EQ(slot.tenGod, RecordingCalculator::tenGodFor("丙", c.slots[k], 1));
    }
  }
}

// An empty chart after a full one must leave no stale value: each slot holds what the fake answers
// for empty input.
TEST_F(Decomposition, OverwritesEverySlot) {
  decomposeChart(analysis, calculator, kChart, false);
  decomposeChart(analysis, calculator, "", false);

  for (const PillarSlot& pillar : analysis.pillars) {
    EXPECT_EQ(pillar.character, "");
    EXPECT_EQ(pillar.element, RecordingCalculator::elementFor(""));
  }
  for (const HiddenStemSlot& slot : analysis.hiddenStems) {
    EXPECT_EQ(slot.character, "");
    EXPECT_EQ(slot.tenGod, RecordingCalculator::tenGodFor("", "", 1));
  }
}

// analyseHiddenStems reads the branches and the day stem already in the pillar slots, not any
// text. An empty day branch is still queried, with "".
TEST_F(Decomposition, HiddenStemsComeFromTheBranchesAlreadyInThePillars) {
  analysis.pillars[kDayStem].character = "壬";
  analysis.pillars[kYearBranch].character = "丑";
  analysis.pillars[kMonthBranch].character = "子";
  analysis.pillars[kDayBranch].character = "";
  analysis.pillars[kHourBranch].character = "寅";
  analyseHiddenStems(analysis, calculator, false);

  std::vector<std::string> asked;
  for (const CalculatorCall& call : calculator.calls) {
    if (call.function == "取地支藏干") asked.push_back(call.arguments[0]);
    if (call.function == "取十神关系") {
      EXPECT_EQ(call.arguments[0], "壬");
    }
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"丑", "子", "", "寅"}));
  // 4 hidden-stem queries + 12 slots * 3 calls = 40.
  EXPECT_EQ(calculator.calls.size(), 40u);
  // Slot 0 is 丑's first stem, slot 3 is 子's first (the month), and slot 9 is 寅's first (the hour),
  // all from the constructor's answers.
  EXPECT_EQ(analysis.hiddenStems[0].character, "己");
  EXPECT_EQ(analysis.hiddenStems[3].character, "癸");
  EXPECT_EQ(analysis.hiddenStems[9].character, "甲");
}

}  // namespace
}  // namespace bazi
