#pragma once
// A grid's view of the records table, whole or some of its records (a
// RecordSubset: the records a find holds, the matches of a query): the title
// row is the fixed header, then the records, then the one empty trailing
// row. Cells are read from the table when painted, so a million loaded
// charts cost the view nothing per cell.
//
// Clicking a column title sorts the view: the model then keeps one record
// number per row in the sorted order and reads the table through it. The
// table itself, and so the next query and an export, keep table order; the
// empty trailing row stays last. The 八字 column sorts in sexagenary order
// (甲子, 乙丑, …, 癸亥), year pillar first; 阳历生日 and 结婚时间 as dates.
//
// A cell or title its column cuts shows its whole text as a tooltip.
//
// The window's edits change one record (or append many) at a time; the
// model follows them row by row, so the grid keeps its place and its sort.
// A record that arrives shows at the end when its subset takes it in (every
// record does when the whole table is shown); a replaced record leaves or
// joins as its subset now says. The subset must have followed the change
// before endRecordsChange.

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "records/record_table.h"
#include "records/table_order.h"
#include "workbench/record_subset.h"
#include "workspace/collection_edits.h"

class QTableView;

namespace bazi::ui {

class ChartTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ChartTableModel(const ChartTable& table, QObject* parent = nullptr);

  // Shows only the records of `subset`, which must outlive the model or the
  // next call; nullptr shows every record. A sort in force stays.
  void showSubset(const RecordSubset* subset);
  bool showsAll() const { return subset_ == nullptr; }
  // The records shown, trailing row aside.
  size_t shownCount() const;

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
  // The view's row of record `number` in `rows_`, or -1.
  int rowIn(size_t number) const;
  bool shows(size_t number) const { return subset_ == nullptr || subset_->holds(number); }
  void listShown();
  void followArrivals(const RecordsChange& change);
  void followRemoval(const RecordsChange& change);
  void followReplacement(const RecordsChange& change);

  const ChartTable& table_;
  const RecordSubset* subset_ = nullptr;
  bool refilling_ = false;
  // rows_ lists the records shown in the view's order; when not, every
  // record shows in table order.
  bool mapped_ = false;
  std::vector<uint32_t> rows_;
  int sortColumn_ = -1;  // -1: table order
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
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
