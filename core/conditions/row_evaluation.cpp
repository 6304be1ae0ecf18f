#include <array>

#include "conditions/condition_panel.h"
#include "conditions/decomposed_chart_reader.h"
#include "conditions/row_rules.h"

namespace bazi {
namespace {

// Where the settled subject's counts are kept: the counted tallies, and for
// the reveal radios the count among the hidden stems too.
struct ScratchTarget {
  std::array<int, 3> ChartAnalysis::*counts;
  int counted;
  int alsoCounted = -1;
  int hidden = -1;
};

ScratchTarget scratchTargetOf(Group group) {
  switch (group) {
    case Group::A:
      return {&ChartAnalysis::elementCounts, 0, 1, 2};
    case Group::B:
      return {&ChartAnalysis::elementCounts, 2};
    case Group::C:
      return {&ChartAnalysis::characterCounts, 0};
    case Group::D:
      return {&ChartAnalysis::characterCounts, 1};
    case Group::E:
      return {&ChartAnalysis::characterCounts, 2};
    case Group::F:
      return {&ChartAnalysis::tenGodCounts, 0, 1, 2};
    case Group::G:
    case Group::H:
      break;
  }
  return {&ChartAnalysis::tenGodCounts, 2};
}

void keepSettled(const PlannedRow<DecomposedChartReader>& planned,
                 const DecomposedChartReader& reader, const Settled<DecomposedChartReader>& settled,
                 ChartAnalysis& analysis) {
  const TextRules& text = *rulesOf(planned.group).text;
  const ScratchTarget target = scratchTargetOf(planned.group);
  analysis.currentSubject = settled.subject.text();
  auto& counts = analysis.*target.counts;
  counts[static_cast<size_t>(target.counted)] = settled.counted;
  if (target.alsoCounted >= 0) {
    counts[static_cast<size_t>(target.alsoCounted)] =
        reader.count(*text.alsoCounted, settled.subject);
  }
  if (target.hidden >= 0) {
    counts[static_cast<size_t>(target.hidden)] = reader.count(text.reveal.tally, settled.subject);
  }
}

PlannedRow<DecomposedChartReader> planned(Group group, const ConditionRow& row) {
  return planRow<DecomposedChartReader>(group, 1, row,
                                        [](Field, const ChoiceList& list, int index) {
                                          return DecomposedChartReader::listItem(list, index);
                                        });
}

}  // namespace

// A row whose subject is "-" is skipped by the query, so it never holds.
bool rowSatisfied(Group group, const ConditionRow& row, ChartAnalysis& analysis,
                  const std::string& gender, PillarCalculator& calculator) {
  if (row.subject == 0) return false;
  const PlannedRow<DecomposedChartReader> plan = planned(group, row);
  const DecomposedChartReader reader(analysis, calculator, gender);
  const RowVerdict<DecomposedChartReader> verdict = judgeRow(plan, reader);
  if (verdict.settled) keepSettled(plan, reader, *verdict.settled, analysis);
  return verdict.satisfied;
}

bool rowSatisfied(Group group, const ConditionRow& row, ChartAnalysis& analysis,
                  PillarCalculator& calculator) {
  if (group == Group::H) return false;  // its 元辰 needs the record's 性别
  return rowSatisfied(group, row, analysis, std::string(), calculator);
}

}  // namespace bazi
