/*
 * Presents a ChartTable to a QTableView without copying cells: rows, headers and cell text are
 * read from the table on demand. A sort replaces order_ with record numbers in the chosen order,
 * and recordNumber maps every grid row through order_, or through table order when order_ is
 * empty. beginRefill and endRefill must bracket any change to the table: they reset the model so
 * the grid shows no rows in between, and endRefill drops any sort. sortOnTitleClicks keeps the
 * header's sort state in one object shared by the click and reset handlers.
 */
#include "chart_table_model.h"

#include <QHeaderView>
#include <QTableView>
#include <memory>

#include "calendar/date_time_text.h"
#include "cut_text_tips.h"
#include "index/sexagenary_chart.h"
#include "qt_text.h"
#include "records/table_order.h"

namespace bazi::ui {

namespace {

constexpr int kSolarBirthColumn = 2;  // "阳历生日"
constexpr int kMarriageColumn = 11;   // "结婚时间"

std::optional<uint64_t> dateOrderOf(std::string_view cell) {
  const calendar::DateTimeReading reading =
      calendar::readDateTime(cell, calendar::TimeOfDay::Optional);
  if (!reading.ok) return std::nullopt;
  const calendar::CivilDateTime& t = reading.value;
  // The date is packed into one decimal number that grows with time. For example, 1990-05-17
  // 08:30:00 becomes 19900517083000. Two digits per field is enough because month, day, hour,
  // minute and second are all below 100.
  return ((((uint64_t(t.year) * 100 + t.month) * 100 + t.day) * 100 + t.hour) * 100 + t.minute) *
             100 +
         t.second;
}

std::optional<uint64_t> chartOrderOf(std::string_view cell) {
  const std::optional<uint32_t> order = sexagenaryOrderOf(cell);
  // The narrower sexagenary order is widened so that both orders share the CellOrder result type.
  // An unreadable cell still yields nullopt.
  return order ? std::optional<uint64_t>(*order) : std::nullopt;
}

}  // namespace

CellOrder cellOrderOf(int column) {
  if (column == kChartField) return chartOrderOf;
  if (column == kSolarBirthColumn || column == kMarriageColumn) return dateOrderOf;
  // For every other column, an empty CellOrder is passed to sortedRecordNumbers.
  return {};
}

ChartTableModel::ChartTableModel(const ChartTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

void ChartTableModel::beginRefill() {
  // The reset happens with refilling_ already set, so the views re-query and see zero rows while
  // the table is being rewritten.
  beginResetModel();
  refilling_ = true;
  endResetModel();
}

void ChartTableModel::endRefill() {
  beginResetModel();
  refilling_ = false;
  // The sort order names records of the old table, so it is dropped before the views re-query the
  // new one.
  order_.clear();
  endResetModel();
}

size_t ChartTableModel::recordNumber(int viewRow) const {
  if (refilling_ || viewRow < 0 || static_cast<size_t>(viewRow) >= table_.recordCount()) return 0;
  // Without a sort, grid row r shows record r + 1, so row 0 shows record 1. With a sort, order_
  // holds the record number directly. The trailing row index equals recordCount, so the range
  // check already returns 0 for it.
  return order_.empty() ? static_cast<size_t>(viewRow) + 1 : order_[viewRow];
}

void ChartTableModel::sort(int column, Qt::SortOrder order) {
  if (refilling_ || column < 0 || column >= kFieldCount) return;
  // The layout-change pair, rather than a reset, tells the view the same rows were reordered
  // vertically.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  order_ = sortedRecordNumbers(table_, column, order == Qt::DescendingOrder, cellOrderOf(column));
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ChartTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || refilling_) return 0;
  // Grid rows 1 .. n + 1: the records and the empty trailing row.
  return static_cast<int>(table_.rowCount() - 1);
}

int ChartTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kFieldCount;
}

QVariant ChartTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || refilling_) return {};
  const size_t record = recordNumber(index.row());
  if (record == 0) return QString();  // the empty trailing row
  // The record number is passed straight to table_.cell.
  return toQString(table_.cell(record, index.column()));
}

QVariant ChartTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  // Only horizontal display titles within the field range are answered; the vertical header is
  // hidden and gets nothing.
  if (section < 0 || section >= kFieldCount) return {};
  return toQString(table_.titleAt(section));
}

void setUpChartGrid(QTableView& view, ChartTableModel& model) {
  view.setModel(&model);
  // Whole rows are selected, for copying them.
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setWordWrap(false);
  QHeaderView& rows = *view.verticalHeader();
  rows.hide();
  // Fixed, equal rows let the view place a million rows without measuring any.
  rows.setSectionResizeMode(QHeaderView::Fixed);
  rows.setMinimumSectionSize(1);
  rows.setDefaultSectionSize(kDefaultRowHeight);
  QHeaderView& titles = *view.horizontalHeader();
  titles.setSectionsMovable(false);
  titles.setMinimumSectionSize(1);
  titles.setDefaultSectionSize(kDefaultColumnWidth);
  titles.setFixedHeight(kDefaultRowHeight);
  titles.setHighlightSections(false);
  // This attaches the helper that shows a cut cell's or title's whole text as a tooltip.
  new CutTextTips(view);
}

void applyColumnWidths(QTableView& view, const ChartTable& table) {
  for (int column = 0; column < kFieldCount; ++column) {
    // Widths come from the table on every call. DraggedColumnWidths::applyAfterFill runs this and
    // then lays the dragged widths over it.
    view.setColumnWidth(column, table.columnWidth(column));
  }
}

namespace {

// The grid's sort, kept here: the header flips its own indicator on a click
// before it reports the click, so its state cannot tell a first click from a
// second one.
struct GridSort {
  int column = -1;  // -1: table order
  Qt::SortOrder order = Qt::AscendingOrder;
};

}  // namespace

void sortOnTitleClicks(QTableView& view, ChartTableModel& model) {
  QHeaderView& titles = *view.horizontalHeader();
  titles.setSectionsClickable(true);
  titles.setSortIndicatorShown(false);
  // The state is shared by both lambdas below, so the click handler and the reset handler see the
  // same sort.
  auto sort = std::make_shared<GridSort>();
  QObject::connect(&titles, &QHeaderView::sectionClicked, &view, [&view, &model, sort](int column) {
    // A second click reverses only an ascending sort. Column 3 clicked three times goes ascending,
    // then descending, then ascending again, and clicking a different column always starts
    // ascending.
    const bool again = sort->column == column && sort->order == Qt::AscendingOrder;
    *sort = {column, again ? Qt::DescendingOrder : Qt::AscendingOrder};
    // A selection names grid rows, which now show other records.
    view.clearSelection();
    QHeaderView& header = *view.horizontalHeader();
    header.setSortIndicator(column, sort->order);
    header.setSortIndicatorShown(true);
    model.sort(column, sort->order);
  });
  // A refill shows the new table in its own order.
  QObject::connect(&model, &QAbstractItemModel::modelReset, &view, [&view, sort] {
    *sort = {};
    // The indicator is hidden so the header no longer shows a sort that the reset discarded.
    view.horizontalHeader()->setSortIndicatorShown(false);
  });
}

}  // namespace bazi::ui
