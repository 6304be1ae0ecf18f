#pragma once
// The tests of the condition groups A to G, one unit per group (the shensha
// rows of group H, which need the record's gender, are shensha_rows.h). A row
// is satisfied when positionMatches, countMatches and revealMatches (none for
// group D) return true, called in this order and each only after the one
// before returned true: countMatches leaves the settled subject and its counts
// in the scratch fields of the analysis, where revealMatches reads them.
// countWrites names the scratch fields countMatches writes for the row.

#include "analysis/chart_analysis.h"
#include "conditions/condition_panel.h"
#include "conditions/scratch_fields.h"

namespace bazi {

struct GroupTests {
  bool (*positionMatches)(const ConditionRow&, const ChartAnalysis&, PillarCalculator&);
  bool (*countMatches)(const ConditionRow&, ChartAnalysis&, PillarCalculator&);
  bool (*revealMatches)(const ConditionRow&, const ChartAnalysis&, PillarCalculator&);  // or null
  ScratchFields (*countWrites)(const ConditionRow&);
};


}  // namespace bazi
