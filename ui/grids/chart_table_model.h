#pragma once
// A grid's view of a RecordTable or ResultTable: the title row is the fixed
// header, then the records, then the one empty trailing row. Cells are read
// from the table when painted, so a million loaded charts cost the view
// nothing per cell.
//
// Clicking a column title sorts the view: the model then keeps one record
// number per row in the sorted order and reads the table through it. The
// table itself, and so the next query and an export, keep table order; the
// empty trailing row stays last. A find shows only some records the same
// way, in the view's order. The 八字 column sorts in sexagenary order
// (甲子, 乙丑, …, 癸亥), year pillar first; 阳历生日 and 结婚时间 as dates.
//
// A cell or title its column cuts shows its whole text as a tooltip.
//
// The window's edits change one record (or append many) at a time; the
// model follows them row by row, so the grid keeps its place, its sort and
// its find, and a record added shows at the end.

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "records/record_table.h"
#include "records/table_order.h"
#include "workspace/collection_edits.h"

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
  // Shows only the records numbered in `numbers` (table order), or every
  // record again.
  void showOnly(const std::vector<uint32_t>& numbers);
  void showAll();
  bool showsAll() const { return !filtered_; }
  // The grid row showing record `number`, or -1.
  int viewRowOf(size_t number) const;

  // Bracket a change of single records (collection_edits.h).
  void beginRecordsChange(const RecordsChange& change);
  void endRecordsChange(const RecordsChange& change);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // A refill ended: the grid shows a new table, in table order.
  void refilled();

 private:
  // The view's row of record `number` in `rows`, or -1.
  static int rowIn(const std::vector<uint32_t>& rows, size_t number);
  size_t shownCount() const;
  const std::vector<uint32_t>* mapping() const;

  const ChartTable& table_;
  bool refilling_ = false;
  std::vector<uint32_t> order_;  // every record in sorted order; empty: table order
  std::vector<uint32_t> shown_;  // the records a find shows, in the view's order
  bool filtered_ = false;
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
