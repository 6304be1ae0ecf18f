#include "query/chart_rows.h"

#include "conditions/decomposed_chart_reader.h"
#include "conditions/event_rules.h"
#include "conditions/row_rules.h"
#include "index/indexed_chart_reader.h"
#include "index/pillar_shapes.h"
#include "index/shape_tables.h"

namespace bazi {

struct ChartRows::Decomposed {
  std::vector<PlannedRow<DecomposedChartReader>> rows;
};

struct ChartRows::Indexed {
  std::unique_ptr<const ShapeTables> tables;
  std::vector<PlannedRow<IndexedChartReader>> rows;
  // With several rows asking about the pillars of a shensha, the first asks
  // for all of them in one call.
  bool allShenshaAtOnce = false;
};

namespace {

// The tables of the pillar shapes, when the index serves.
std::unique_ptr<const ShapeTables> tablesIfIndexServes(const ChartIndex* index, bool anyRow,
                                                       bool yinYangSwap,
                                                       PillarCalculator& calculator) {
  if (index == nullptr || !anyRow || index->indexedCount() == 0) return nullptr;
  // Too large for the stack of a counting thread.
  const auto shapes = std::make_unique<const PillarShapes>(calculator, yinYangSwap);
  return conditionShapeTables(*shapes);
}

bool asksShensha(Group group) {
  const GroupRules& rules = rulesOf(group);
  return rules.form == RuleForm::Pillars && rules.pillars.marked == Marked::Pillars &&
         rules.pillars.question == PillarQuestion::Shensha;
}

// The rows that read relations, stages or 纳音 find the calculator's tables
// made: made here, before the walk, rather than by the first chart's thread.
bool asksRelations(Group group) {
  const GroupRules& rules = rulesOf(group);
  return rules.form != RuleForm::Text && !asksShensha(group);
}

template <class Reader, class SubjectOf>
std::vector<PlannedRow<Reader>> planRows(const ChartRows& rows, const ConditionPanel& panel,
                                         const EventTables* eventTables, SubjectOf&& subjectOf) {
  std::vector<PlannedRow<Reader>> planned;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Group group = rows.groupOf(i);
    const int number = rows.numberOf(i);
    planned.push_back(planRow<Reader>(group, number, panel.row(group, number), subjectOf));
    planned.back().events.tables = eventTables;
  }
  return planned;
}

template <class Reader>
bool allRowsHold(const std::vector<PlannedRow<Reader>>& rows, const Reader& chart) {
  for (const PlannedRow<Reader>& row : rows) {
    if (!rowHolds(row, chart)) return false;
  }
  return true;
}

template <class Reader>
RowBits rowsHolding(const std::vector<PlannedRow<Reader>>& rows, const Reader& chart) {
  RowBits holding;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rowHolds(rows[i], chart)) holding.set(i);
  }
  return holding;
}

}  // namespace

ChartRows::ChartRows(const ConditionPanel& panel, const RecordTable& records,
                     const ChartIndex* index, PillarCalculator& calculator)
    : records_(records), index_(index), calculator_(calculator), yinYangSwap_(panel.yinYangSwap) {
  for (Group group : kEvaluatedGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      if (panel.row(group, k).subject == 0) continue;  // skipped by every chart
      groups_.push_back(group);
      numbers_.push_back(k);
    }
  }
  for (Group group : groups_) {
    if (asksRelations(group)) {
      pillarRelationsOf(calculator);
      break;
    }
  }
  for (Group group : groups_) readsEvents_ = readsEvents_ || group == Group::Timing;
  if (readsEvents_) eventTables_ = std::make_unique<const EventTables>(calculator, yinYangSwap_);
  auto decomposed = std::make_unique<Decomposed>();
  decomposed->rows = planRows<DecomposedChartReader>(
      *this, panel, eventTables_.get(), [](Field, const ChoiceList& list, int item) {
        return DecomposedChartReader::listItem(list, item);
      });
  decomposed_ = std::move(decomposed);
  auto tables = tablesIfIndexServes(index, !empty(), yinYangSwap_, calculator);
  if (tables == nullptr) return;
  auto indexed = std::make_unique<Indexed>();
  indexed->rows = planRows<IndexedChartReader>(
      *this, panel, eventTables_.get(), [&tables](Field field, const ChoiceList& list, int item) {
        return tables->idOf(field, list.items[static_cast<size_t>(item)]);
      });
  int shenshaRows = 0;
  for (const PlannedRow<IndexedChartReader>& row : indexed->rows) {
    if (asksShensha(row.group) && row.kind == SubjectKind::Named) ++shenshaRows;
  }
  indexed->allShenshaAtOnce = shenshaRows > 1;
  indexed->tables = std::move(tables);
  indexed_ = std::move(indexed);
}

ChartRows::~ChartRows() = default;

// Calls `test` with the reader of record `r` when the index serves and holds
// its chart as four pairs; otherwise returns nothing.
template <class Result, class Test>
std::optional<Result> ChartRows::onIndexedChart(size_t r, RecordView record, ChartWork& work,
                                                Test test) const {
  const IndexedChart* entry = indexed_ != nullptr ? index_->entryOf(records_, r) : nullptr;
  if (entry == nullptr || entry->indexed == 0) return std::nullopt;
  const RecordEvents events =
      readsEvents_ ? recordEventsOf(record, index_->timingAt(r)) : RecordEvents{};
  const IndexedChartReader chart(*indexed_->tables, entry->pillars,
                                 index_->genderOf(*entry, record, work.gender), calculator_,
                                 indexed_->allShenshaAtOnce, events);
  return test(chart);
}

bool ChartRows::allHold(size_t r, RecordView record, ChartWork& work) const {
  if (empty()) return true;  // nothing reads the chart
  const auto indexed = onIndexedChart<bool>(
      r, record, work,
      [this](const IndexedChartReader& chart) { return allRowsHold(indexed_->rows, chart); });
  if (indexed) return *indexed;
  return holding(r, record, work).count() == size();
}

RowBits ChartRows::holding(size_t r, RecordView record, ChartWork& work) const {
  if (empty()) return {};
  const auto indexed = onIndexedChart<RowBits>(
      r, record, work,
      [this](const IndexedChartReader& chart) { return rowsHolding(indexed_->rows, chart); });
  if (indexed) return *indexed;
  decomposeChart(work.analysis, calculator_, record.field(kChartField), yinYangSwap_);
  work.gender.assign(record.field(kGenderField));
  RecordEvents events;
  if (readsEvents_) {
    // The index keeps the facts of every record it holds, its chart indexed or not.
    if (index_ != nullptr && index_->entryOf(records_, r) != nullptr) {
      events = recordEventsOf(record, index_->timingAt(r));
    } else {
      work.timing = work.timingReader.read(ChartIndex::timingInputOf(record));
      events = recordEventsOf(record, work.timing);
    }
  }
  const DecomposedChartReader chart(work.analysis, calculator_, work.gender, events);
  return rowsHolding(decomposed_->rows, chart);
}

}  // namespace bazi
