#include "grids/shown_grids.h"

#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

#include "grids/chart_table_model.h"

namespace bazi::ui {

ShownGrids::ShownGrids(QTabWidget& tabs, ShownGrid records, ShownGrid results)
    : tabs_(tabs), records_(records), results_(results) {}

const ShownGrid* ShownGrids::shown() const {
  QWidget* page = tabs_.currentWidget();
  if (page == nullptr) return nullptr;
  if (page->isAncestorOf(&records_.view)) return &records_;
  if (page->isAncestorOf(&results_.view)) return &results_;
  return nullptr;
}

std::optional<size_t> ShownGrids::currentRecord() const {
  const ShownGrid* grid = shown();
  if (grid == nullptr || !grid->view.currentIndex().isValid()) return std::nullopt;
  const size_t number = grid->model.recordNumber(grid->view.currentIndex().row());
  if (number == 0) return std::nullopt;
  return number;
}

std::vector<size_t> ShownGrids::selectedRecords() const {
  const ShownGrid* grid = shown();
  if (grid == nullptr) return {};
  std::vector<int> rows;
  for (const QModelIndex& index : grid->view.selectionModel()->selectedRows()) {
    rows.push_back(index.row());
  }
  std::sort(rows.begin(), rows.end());
  std::vector<size_t> numbers;
  for (const int row : rows) {
    if (const size_t number = grid->model.recordNumber(row); number != 0) numbers.push_back(number);
  }
  if (numbers.empty()) {
    if (const std::optional<size_t> current = currentRecord()) numbers.push_back(*current);
  }
  return numbers;
}

}  // namespace bazi::ui
