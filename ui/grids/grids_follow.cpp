#include "grids/grids_follow.h"

#include "grids/chart_table_model.h"

namespace bazi::ui {

GridsFollow::GridsFollow(Workbench& bench, ChartTableModel& records, ChartTableModel& results,
                         QObject* parent)
    : QObject(parent),
      bench_(bench),
      records_(records),
      results_(results),
      observation_(bench, *this) {
  results_.showSubset(matches());
}

const RecordSubset* GridsFollow::matches() const {
  return bench_.results() != nullptr ? &bench_.results()->matches : &none_;
}

// A query replaces the results when it ends; the grid shows none meanwhile,
// and the results again if it fails.
void GridsFollow::stateChanged() {
  const bool querying = bench_.state() == WorkbenchState::Querying;
  if (querying && !resultsBlank_) {
    resultsBlank_ = true;
    results_.beginRefill();
  } else if (!querying && resultsBlank_) {
    resultsBlank_ = false;
    results_.showSubset(matches());
    results_.endRefill();
  }
}

// The results name records of the table the load empties.
void GridsFollow::loadBegun() {
  results_.showSubset(&none_);
  records_.beginRefill();
  results_.beginRefill();
}

void GridsFollow::loadEnded() {
  records_.endRefill();
  results_.showSubset(matches());
  results_.endRefill();
}

void GridsFollow::recordsChanging(const RecordsChange& change) {
  records_.beginRecordsChange(change);
  results_.beginRecordsChange(change);
}

void GridsFollow::recordsChanged(const RecordsChange& change) {
  records_.endRecordsChange(change);
  results_.endRecordsChange(change);
}

void GridsFollow::resultsReplaced() {
  if (!resultsBlank_) results_.showSubset(matches());
}

}  // namespace bazi::ui
