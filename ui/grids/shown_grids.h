#pragma once
// The two grids of the window, the records and the results, as the commands
// that act on rows see them: the grid on the page shown, its current row and
// its selected rows, each as a record number of the records table (both
// grids show that table's records).
//
// Used from the window's thread only.

#include <cstddef>
#include <optional>
#include <vector>

class QTabWidget;
class QTableView;

namespace bazi::ui {

class ChartTableModel;

struct ShownGrid {
  QTableView& view;
  ChartTableModel& model;
};

class ShownGrids {
 public:
  ShownGrids(QTabWidget& tabs, ShownGrid records, ShownGrid results);

  // The grid on the page shown, if it is one of the two.
  const ShownGrid* shown() const;
  // The record of the current row of the grid shown, if any.
  std::optional<size_t> currentRecord() const;
  // The records of the selected rows of the grid shown, in the grid's order;
  // the current row's alone when none is selected.
  std::vector<size_t> selectedRecords() const;

 private:
  QTabWidget& tabs_;
  ShownGrid records_;
  ShownGrid results_;
};

}  // namespace bazi::ui
