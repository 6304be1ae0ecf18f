#pragma once
// Group H: a shensha (神煞) on the chart's pillars. The calculator names the
// pillars that carry the row's subject; the row's two tests read that answer,
// like group D's: positionMatches wants the row's pillar among them,
// countMatches counts them (0 to 4, a pillar once however many references
// mark it) against the row's CountList6 choice, the count always over the
// whole chart. Neither touches a scratch field of the analysis.
//
// 元辰 depends on the record's 性别, so the tests take it beside the analysis.

#include <string>

#include "analysis/chart_analysis.h"
#include "analysis/shensha_pillars.h"
#include "conditions/condition_panel.h"

namespace bazi {

namespace shensha_rows {
// `carriers`: the pillars that carry the row's subject.
bool positionMatches(const ConditionRow& row, PillarSet carriers);
bool countMatches(const ConditionRow& row, PillarSet carriers);
}  // namespace shensha_rows

// Both tests, position first, on one answer of the calculator. A row whose
// subject is "-" or whose selections lie outside their lists is not satisfied.
bool shenshaRowSatisfied(const ConditionRow& row, const ChartAnalysis& analysis,
                         const std::string& gender, PillarCalculator& calculator);

}  // namespace bazi
