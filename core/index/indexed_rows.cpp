#include "index/indexed_rows.h"

#include "conditions/row_rules.h"
#include "index/indexed_chart_reader.h"
#include "index/pillar_shapes.h"
#include "index/shape_tables.h"

namespace bazi {

struct IndexedRows::Planned {
  std::vector<PlannedRow<IndexedChartReader>> rows;
};

namespace {

// The subjects of every text group take their numbers first, in list order,
// so that the candidates of "不指定" rise with their numbers.
std::vector<FieldTexts> subjectsInListOrder() {
  std::vector<FieldTexts> texts;
  for (Group group : kEvaluatedGroups) {
    const TextRules* text = rulesOf(group).text;
    if (text != nullptr) texts.push_back({text->field, groupInfo(group).subjects.items.subspan(2)});
  }
  return texts;
}

}  // namespace

IndexedRows::IndexedRows(const ConditionPanel& panel, PillarCalculator& calculator)
    : planned_(std::make_unique<Planned>()) {
  std::vector<std::pair<Group, int>> set;
  for (Group group : kEvaluatedGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      if (panel.row(group, k).subject != 0) set.emplace_back(group, k);
    }
  }
  rowCount_ = static_cast<int>(set.size());
  if (set.empty()) return;
  // Too large for the stack of a counting thread.
  const auto shapes = std::make_unique<const PillarShapes>(calculator, panel.yinYangSwap);
  const std::vector<FieldTexts> subjects = subjectsInListOrder();
  tables_ = std::make_unique<const ShapeTables>(*shapes, subjects);
  const ShapeTables& tables = *tables_;
  for (const auto& [group, k] : set) {
    planned_->rows.push_back(planRow<IndexedChartReader>(
        group, k, panel.row(group, k), [&](Field field, const ChoiceList& list, int index) {
          return tables.idOf(field, list.items[static_cast<size_t>(index)]);
        }));
    const PlannedRow<IndexedChartReader>& row = planned_->rows.back();
    if (rulesOf(row.group).pillars != nullptr && row.kind == SubjectKind::Named) ++pillarRows_;
  }
  usable_ = tables.usable();
}

IndexedRows::~IndexedRows() = default;

bool IndexedRows::allHold(const IndexedChart& chart, const std::string& gender,
                          PillarCalculator& calculator) const {
  const IndexedChartReader reader(*tables_, chart.pillars, gender, calculator, pillarRows_ > 1);
  for (const PlannedRow<IndexedChartReader>& row : planned_->rows) {
    if (!rowHolds(row, reader)) return false;
  }
  return true;
}

uint64_t IndexedRows::holdingRows(const IndexedChart& chart, const std::string& gender,
                                  PillarCalculator& calculator) const {
  const IndexedChartReader reader(*tables_, chart.pillars, gender, calculator, pillarRows_ > 1);
  uint64_t holding = 0;
  for (size_t i = 0; i < planned_->rows.size(); ++i) {
    if (rowHolds(planned_->rows[i], reader)) holding |= uint64_t{1} << i;
  }
  return holding;
}

}  // namespace bazi
