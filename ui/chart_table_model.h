#pragma once
// A grid's view of a RecordTable or ResultTable: the title row is the fixed
// header, then the records, then the one empty trailing row. Cells are read
// from the table when painted, so a million loaded charts cost the view
// nothing per cell.
//
// Clicking a column title sorts the view: the model then keeps one record
// number per row in the sorted order and reads the table through it. The
// table itself, and so the next query and an export, keep table order; the
// empty trailing row stays last. The 八字 column sorts in sexagenary order
// (甲子, 乙丑, …, 癸亥), year pillar first; 阳历生日 and 结婚时间 as dates.
//
// A cell or title its column cuts shows its whole text as a tooltip.

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "records/record_table.h"
#include "records/table_order.h"

class QTableView;

namespace bazi::ui {

class ChartTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ChartTableModel(const ChartTable& table, QObject* parent = nullptr);

  // Bracket every change of the table: the load and the query refill it. In
  // between the grid shows no rows, so a repaint while a progress dialog lets
  // the window paint never reads a table half refilled.
  void beginRefill();
  void endRefill();

  // The record number (1-based) shown in grid row `viewRow`; 0 for the empty
  // trailing row and for rows outside the grid.
  size_t recordNumber(int viewRow) const;
  // Sorts the view; a refill goes back to table order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const ChartTable& table_;
  bool refilling_ = false;
  std::vector<uint32_t> order_;  // empty: table order
};

// The order of its own a column sorts by, if any.
CellOrder cellOrderOf(int column);

// Row height, default column width and a fixed title row, as the grids have.
void setUpChartGrid(QTableView& view, ChartTableModel& model);
// Copies the table's column widths into the grid (after each fill).
void applyColumnWidths(QTableView& view, const ChartTable& table);
// Clicking a column title sorts the grid by it, again reverses it.
void sortOnTitleClicks(QTableView& view, ChartTableModel& model);

}  // namespace bazi::ui
