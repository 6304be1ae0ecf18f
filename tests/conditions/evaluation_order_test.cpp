// Which calculator counts a row takes, in which order, and where it stops.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "forwarding_calculator.h"
#include "row_cases.h"

namespace bazi::testing {
namespace {

// Passes every call on to the real calculator and notes the counting calls.
class RecordingCalculator final : public ForwardingCalculator {
 public:
  // Forwards every call to the calculator that calculator() returns.
  RecordingCalculator() : ForwardingCalculator(calculator()) {}
  // Counting calls in the order rowSatisfied made them.
  std::vector<std::string> calls;

 protected:
  // Calls named element, ordinal, tenGod or hiddenStems are dropped. The expected lists below
  // therefore hold only counting calls.
  void noteCall(std::string_view name) override {
    static constexpr std::string_view kDecomposition[] = {"element", "ordinal", "tenGod",
                                                          "hiddenStems"};
    if (std::find(std::begin(kDecomposition), std::end(kDecomposition), name) ==
        std::end(kDecomposition)) {
      calls.emplace_back(name);
    }
  }
  // Records each text search with the part and the text it searched.
  void noteOccurrences(const std::string& text, const std::string& part) override {
    calls.push_back("occurrences of " + part + " in " + text);
  }
};

using Calls = std::vector<std::string>;

// Decomposes the chart before the recorder exists, so decomposition calls never reach the record.
// It checks the row's outcome and returns the calls.
Calls callsOf(Group group, const RowCase& c) {
  const ConditionRow row = rowOf(group, c);
  ChartAnalysis analysis = decomposed(c.chart);
  RecordingCalculator recording;
  EXPECT_EQ(rowSatisfied(group, row, analysis, recording), c.satisfied) << c.what;
  return recording.calls;
}

constexpr std::string_view kPlain = "甲子乙丑丙寅丁卯";

// When the position test fails, no later count follows. Group A stops after one stemElements call,
// and the 年柱 hidden-stem case makes no counting call at all.
TEST(EvaluationOrder, AFailedPositionTakesNoCount) {
  EXPECT_EQ(callsOf(Group::ChartElements, {"", "甲申乙酉丙申丁卯", "金", "天干", "3", "", false}),
            Calls{"stemElements"});
  EXPECT_EQ(callsOf(Group::HiddenStems, {"", kPlain, "甲", "年柱", "非0", "不透", false}), Calls{});
}

// With count "4" the row fails after hiddenElements, so stemElements, which the 不透 test reads, is
// never called. With "1" the count holds and the reveal test runs.
TEST(EvaluationOrder, AFailedCountSkipsTheRevealTest) {
  EXPECT_EQ(callsOf(Group::HiddenElements, {"", kPlain, "金", "不固定", "4", "不透", false}),
            Calls{"hiddenElements"});
  EXPECT_EQ(callsOf(Group::HiddenElements, {"", kPlain, "金", "不固定", "1", "不透", true}),
            (Calls{"hiddenElements", "stemElements"}));
}

TEST(EvaluationOrder, EachCandidateTakesItsCountsUntilOneHolds) {
  // 正印 and 偏印 occur twice; 正官 is the first absent ten god.
  // The count among the hidden stems only when a reveal option reads it.
  EXPECT_EQ(callsOf(Group::ChartTenGods, {"", kPlain, "不指定", "不固定", "0", "", true}),
            (Calls{"stemTenGods", "branchTenGods", "stemTenGods", "branchTenGods", "stemTenGods",
                   "branchTenGods"}));
  // Here the 虚浮 option adds one hiddenTenGods call after the candidates, and the row then fails.
  EXPECT_EQ(callsOf(Group::ChartTenGods, {"", kPlain, "不指定", "不固定", "0", "虚浮", false}),
            (Calls{"stemTenGods", "branchTenGods", "stemTenGods", "branchTenGods", "stemTenGods",
                   "branchTenGods", "hiddenTenGods"}));
}

// Stems and branches are counted by character search in the joined texts. The 藏干无 case searches
// the stem text first, then the joined hidden stems; group E searches them in the opposite order.
TEST(EvaluationOrder, CharacterCountsGoThroughTheJoinedTexts) {
  EXPECT_EQ(callsOf(Group::Stems, {"", kPlain, "丙", "日干", "1", "藏干无", false}),
            (Calls{"occurrences of 丙 in 甲乙丙丁", "occurrences of 丙 in 癸己癸辛甲丙戊乙"}));
  EXPECT_EQ(callsOf(Group::Branches, {"", kPlain, "寅", "不固定", "1", "", true}),
            Calls{"occurrences of 寅 in 子丑寅卯"});
  EXPECT_EQ(callsOf(Group::HiddenStems, {"", kPlain, "辛", "月柱", "1", "不透", true}),
            (Calls{"occurrences of 辛 in 癸己癸辛甲丙戊乙", "occurrences of 辛 in 甲乙丙丁"}));
  EXPECT_EQ(callsOf(Group::HiddenTenGods, {"", kPlain, "正财", "月柱", "1", "不透", true}),
            (Calls{"hiddenTenGods", "occurrences of 正财 in 偏印正印比肩劫财"}));
}

// Even a count that always holds cannot make a row with subject 0 hold, with or without the gender
// overload.
TEST(RowSatisfied, UnsetRowsAreNeverSatisfied) {
  ChartAnalysis analysis = decomposed(kPlain);
  const ConditionRow unset{.subject = 0, .count = 10};  // ">=0"
  for (Group group : kEvaluatedGroups) {
    EXPECT_FALSE(rowSatisfied(group, unset, analysis, calculator()));
    EXPECT_FALSE(rowSatisfied(group, unset, analysis, "男", calculator()));
  }
}

// Without the record's 性别 a shensha row cannot be told, so it never holds.
TEST(RowSatisfied, AShenshaRowNeedsTheRecordsGender) {
  ChartAnalysis analysis = decomposed(kPlain);
  // In CountList6, which group H uses, index 14 is ">=0". The same row fails without a gender and
  // holds with "男".
  const ConditionRow any{.subject = 1, .count = 14};  // 天乙贵人, ">=0"
  EXPECT_FALSE(rowSatisfied(Group::Shensha, any, analysis, calculator()));
  EXPECT_TRUE(rowSatisfied(Group::Shensha, any, analysis, "男", calculator()));
}

// Each row has exactly one index outside its list, either one past the end or negative. Both
// rowSatisfied and indexedOutcome must report it as unsatisfied rather than throw.
TEST(RowSatisfied, SelectionsOutsideTheirListsFail) {
  ChartAnalysis analysis = decomposed(kPlain);
  const ConditionRow rows[] = {
      {.subject = 7, .position = 0, .count = 9},   // ElementList has 7 items
      {.subject = 2, .position = 11, .count = 9},  // ChartPositionList has 11
      {.subject = 1, .position = 0, .count = 30},  // CountList8 has 30
      {.subject = 1, .position = 0, .count = -1}, {.subject = -1, .position = 0, .count = 9},
  };
  for (const ConditionRow& row : rows) {
    EXPECT_FALSE(rowSatisfied(Group::ChartElements, row, analysis, calculator()))
        << row.subject << " " << row.position << " " << row.count;
    EXPECT_FALSE(indexedOutcome(Group::ChartElements, row, kPlain)->satisfied)
        << row.subject << " " << row.position << " " << row.count;
  }
}

}  // namespace
}  // namespace bazi::testing
