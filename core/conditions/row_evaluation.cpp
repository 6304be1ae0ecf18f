#include <array>

#include "conditions/condition_panel.h"
#include "conditions/group_tests.h"
#include "conditions/scratch_fields.h"
#include "conditions/shensha_rows.h"

namespace bazi {
namespace {

// The tests of groups A to G, in Group order.
constexpr std::array<const GroupTests*, 7> kTests = {
    &kChartElementRows, &kHiddenElementRows, &kStemRows,        &kBranchRows,
    &kHiddenStemRows,   &kChartTenGodRows,   &kHiddenTenGodRows};

}  // namespace

ScratchFields countTestWrites(Group group, const ConditionRow& row) {
  const auto index = static_cast<size_t>(group);
  if (index >= kTests.size() || row.subject == 0) return 0;
  return kTests[index]->countWrites(row);
}

bool rowSatisfied(Group group, const ConditionRow& row, ChartAnalysis& analysis,
                  const std::string& gender, PillarCalculator& calculator, bool& countTested) {
  countTested = false;
  if (group == Group::H) return shenshaRowSatisfied(row, analysis, gender, calculator);
  const auto index = static_cast<size_t>(group);
  if (index >= kTests.size() || row.subject == 0) return false;
  const GroupTests& tests = *kTests[index];
  if (!tests.positionMatches(row, analysis, calculator)) return false;
  countTested = true;
  return tests.countMatches(row, analysis, calculator) &&
         (tests.revealMatches == nullptr || tests.revealMatches(row, analysis, calculator));
}

bool rowSatisfied(Group group, const ConditionRow& row, ChartAnalysis& analysis,
                  const std::string& gender, PillarCalculator& calculator) {
  bool countTested = false;
  return rowSatisfied(group, row, analysis, gender, calculator, countTested);
}

bool rowSatisfied(Group group, const ConditionRow& row, ChartAnalysis& analysis,
                  PillarCalculator& calculator) {
  if (group == Group::H) return false;  // its 元辰 needs the record's 性别
  bool countTested = false;
  return rowSatisfied(group, row, analysis, std::string(), calculator, countTested);
}

}  // namespace bazi
