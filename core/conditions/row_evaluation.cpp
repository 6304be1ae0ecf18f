#include "conditions/condition_panel.h"
#include "conditions/decomposed_chart_reader.h"
#include "conditions/row_rules.h"

namespace bazi {
namespace {

PlannedRow<DecomposedChartReader> planned(Group group, const ConditionRow& row) {
  return planRow<DecomposedChartReader>(group, 1, row,
                                        [](Field, const ChoiceList& list, int index) {
                                          return DecomposedChartReader::listItem(list, index);
                                        });
}

}  // namespace

// A row whose subject is "-" is skipped by the query, so it never holds.
bool rowSatisfied(Group group, const ConditionRow& row, const ChartAnalysis& analysis,
                  const std::string& gender, PillarCalculator& calculator) {
  if (row.subject == 0) return false;
  return rowHolds(planned(group, row), DecomposedChartReader(analysis, calculator, gender));
}

bool rowSatisfied(Group group, const ConditionRow& row, const ChartAnalysis& analysis,
                  PillarCalculator& calculator) {
  if (group == Group::Shensha) return false;  // its 元辰 needs the record's 性别
  return rowSatisfied(group, row, analysis, std::string(), calculator);
}

}  // namespace bazi
