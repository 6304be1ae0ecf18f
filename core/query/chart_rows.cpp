#include "query/chart_rows.h"

#include "analysis/shensha_references.h"
#include "conditions/decomposed_chart_reader.h"
#include "conditions/event_rules.h"
#include "conditions/row_rules.h"
#include "index/indexed_chart_reader.h"
#include "index/pillar_shapes.h"
#include "index/shape_rows.h"
#include "index/shape_tables.h"

namespace bazi {

struct ChartRows::Decomposed {
  std::vector<PlannedRow<DecomposedChartReader>> rows;
};

struct ChartRows::Indexed {
  std::unique_ptr<const ShapeTables> tables;
  std::vector<PlannedRow<IndexedChartReader>> rows;
  // By row: the row as look-ups on the chart's shapes, where it is one.
  std::vector<std::optional<ShapeRow>> shaped;
  // The rows that are look-ups, tested first, then the others.
  std::vector<ShapeRow> lookUps;
  std::vector<PlannedRow<IndexedChartReader>> others;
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

// Each row as look-ups where it can be one, sorted apart from the others.
void takeShapeRows(ChartRows::Indexed& indexed, const PillarRelations* relations,
                   PillarCalculator& calculator, const ChartIndex& index) {
  for (const PlannedRow<IndexedChartReader>& row : indexed.rows) {
    // With several shensha rows the calculator cannot table, the reader asks
    // once for every star.
    if (indexed.allShenshaAtOnce && asksShensha(row.group)) {
      indexed.shaped.emplace_back();
      indexed.others.push_back(row);
      continue;
    }
    indexed.shaped.push_back(ShapeRow::of(row, *indexed.tables, relations, calculator, &index));
    if (indexed.shaped.back()) {
      indexed.lookUps.push_back(*indexed.shaped.back());
    } else {
      indexed.others.push_back(row);
    }
  }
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
  const PillarRelations* relations = nullptr;
  for (Group group : groups_) {
    if (asksRelations(group)) {
      relations = &pillarRelationsOf(calculator);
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
  indexed->allShenshaAtOnce = shenshaRows > 1 && !tablesShensha(calculator);
  indexed->tables = std::move(tables);
  takeShapeRows(*indexed, relations, calculator, *index);
  indexed_ = std::move(indexed);
}

ChartRows::~ChartRows() = default;

size_t ChartRows::lookUpRows() const { return indexed_ != nullptr ? indexed_->lookUps.size() : 0; }

const std::string& ChartRows::genderOf(const IndexedChart& chart, size_t r,
                                       std::string& buffer) const {
  return chart.gender != kGenderUnindexed ? index_->genderText(chart.gender)
                                          : index_->genderOf(chart, records_.recordAt(r), buffer);
}

const IndexedChart* ChartRows::indexedEntry(size_t r) const {
  const IndexedChart* entry = indexed_ != nullptr ? index_->entryOf(records_, r) : nullptr;
  return entry != nullptr && entry->indexed != 0 ? entry : nullptr;
}

// Calls `test` with the reader of the indexed chart `entry` of record `r`.
template <class Test>
auto ChartRows::onIndexedChart(const IndexedChart& entry, size_t r, RecordView record,
                               ChartWork& work, Test test) const {
  const RecordEvents events =
      readsEvents_ ? recordEventsOf(record, index_->timingAt(r)) : RecordEvents{};
  const IndexedChartReader chart(*indexed_->tables, entry.pillars,
                                 index_->genderOf(entry, record, work.gender), calculator_,
                                 indexed_->allShenshaAtOnce, events);
  return test(chart);
}

// The rows that are look-ups on the chart's shapes come first: most charts
// fail one of them, and need no reader.
bool ChartRows::allHold(size_t r, RecordView record, ChartWork& work) const {
  if (empty()) return true;  // nothing reads the chart
  if (const IndexedChart* entry = indexedEntry(r)) {
    for (const ShapeRow& row : indexed_->lookUps) {
      if (!row.holds(*entry, genderOf(*entry, r, work.gender))) return false;
    }
    if (indexed_->others.empty()) return true;
    return onIndexedChart(*entry, r, record, work, [this](const IndexedChartReader& chart) {
      return allRowsHold(indexed_->others, chart);
    });
  }
  return holding(r, record, work).count() == size();
}

bool ChartRows::candidates(size_t first, size_t end, std::vector<size_t>& out) const {
  out.clear();
  const bool lookUps = !empty() && indexed_ != nullptr && !indexed_->lookUps.empty();
  // The index holds the table as it is now up to some record, every record
  // of a query (it is brought up to date first).
  const bool held = lookUps && end > first && index_->entryOf(records_, end - 1) != nullptr;
  if (!held) {
    for (size_t r = first; r < end; ++r) out.push_back(r);
    if (lookUps) keepPassing(out);
    return false;
  }
  // Each row keeps what passes of what the rows before it left.
  const IndexedChart* charts = &index_->chartAt(first) - first;
  bool allIndexed = true;
  for (size_t r = first; r < end; ++r) {
    out.push_back(r);
    allIndexed = allIndexed && charts[r].indexed != 0;
  }
  std::string buffer;
  for (const ShapeRow& row : indexed_->lookUps) {
    if (!row.readsGender()) {
      row.keepHolding(charts, out);
      continue;
    }
    size_t kept = 0;
    for (size_t r : out) {
      const IndexedChart& chart = charts[r];
      out[kept] = r;
      kept += chart.indexed == 0 || row.holds(chart, genderOf(chart, r, buffer)) ? 1 : 0;
    }
    out.resize(kept);
  }
  return allIndexed && indexed_->others.empty();
}

void ChartRows::keepPassing(std::vector<size_t>& records) const {
  size_t kept = 0;
  std::string buffer;
  for (size_t r : records) {
    const IndexedChart* entry = indexedEntry(r);
    bool passes = true;
    for (const ShapeRow& row : indexed_->lookUps) {
      passes = passes && (entry == nullptr || row.holds(*entry, genderOf(*entry, r, buffer)));
    }
    records[kept] = r;
    kept += passes ? 1 : 0;
  }
  records.resize(kept);
}

bool ChartRows::othersHold(size_t r, RecordView record, ChartWork& work) const {
  if (empty()) return true;
  const IndexedChart* entry = indexedEntry(r);
  if (entry == nullptr) return holding(r, record, work).count() == size();
  if (indexed_->others.empty()) return true;
  return onIndexedChart(*entry, r, record, work, [this](const IndexedChartReader& chart) {
    return allRowsHold(indexed_->others, chart);
  });
}

RowBits ChartRows::holding(size_t r, RecordView record, ChartWork& work) const {
  if (empty()) return {};
  if (const IndexedChart* entry = indexedEntry(r)) {
    return onIndexedChart(*entry, r, record, work,
                          [this, entry, r, &work](const IndexedChartReader& chart) {
                            RowBits holding;
                            for (size_t i = 0; i < indexed_->rows.size(); ++i) {
                              const std::optional<ShapeRow>& shaped = indexed_->shaped[i];
                              if (shaped ? shaped->holds(*entry, genderOf(*entry, r, work.gender))
                                         : rowHolds(indexed_->rows[i], chart)) {
                                holding.set(i);
                              }
                            }
                            return holding;
                          });
  }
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
