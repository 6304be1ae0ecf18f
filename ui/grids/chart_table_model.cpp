/*
 * Serves the records table to a Qt grid through ChartTableModel, either directly in table order or
 * through rows_, a list of 1-based record numbers that a subset or a sort produces. listShown
 * rebuilds that list from subset_, sortColumn_ and sortOrder_. While refilling_ is set, every
 * count is zero, so nothing reads a half-built table. Single-record edits arrive as a begin/end
 * pair: an unmapped view opens the Qt insert or remove in the begin call and closes it in the end
 * call, while a mapped view patches rows_ in the end call. The free functions set up the view,
 * copy column widths and turn title clicks into sorts.
 */
#include "grids/chart_table_model.h"

#include <QHeaderView>
#include <QTableView>
#include <memory>

#include "calendar/date_time_text.h"
#include "grids/cut_text_tips.h"
#include "index/sexagenary_chart.h"
#include "ports/qt_text.h"
#include "records/table_order.h"
#include "widgets/long_text.h"

namespace bazi::ui {

namespace {

constexpr int kSolarBirthColumn = 2;  // "阳历生日"
constexpr int kMarriageColumn = 11;   // "结婚时间"

// Packs a date and time into one decimal number with two digits per field below the year, so
// numeric order is chronological order: 1990-05-03 14:30:00 gives 19900503143000. A cell that does
// not read as a date gives nullopt, and TimeOfDay::Optional lets a date without a time read too.
std::optional<uint64_t> dateOrderOf(std::string_view cell) {
  const calendar::DateTimeReading reading =
      calendar::readDateTime(cell, calendar::TimeOfDay::Optional);
  if (!reading.ok) return std::nullopt;
  const calendar::CivilDateTime& t = reading.value;
  return ((((uint64_t(t.year) * 100 + t.month) * 100 + t.day) * 100 + t.hour) * 100 + t.minute) *
             100 +
         t.second;
}

// Widens the sexagenary order to 64 bits so that it has the same signature as dateOrderOf; an
// unreadable cell stays nullopt.
std::optional<uint64_t> chartOrderOf(std::string_view cell) {
  const std::optional<uint32_t> order = sexagenaryOrderOf(cell);
  return order ? std::optional<uint64_t>(*order) : std::nullopt;
}

}  // namespace

// Only the 八字 column and the two date columns get an order of their own; every other column and -1
// (table order) get an empty CellOrder.
CellOrder cellOrderOf(int column) {
  if (column < 0) return {};
  if (column == kChartField) return chartOrderOf;
  if (column == kSolarBirthColumn || column == kMarriageColumn) return dateOrderOf;
  return {};
}

ChartTableModel::ChartTableModel(const ChartTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

// The reset pair makes the view drop its rows at once, and refilling_ set inside it keeps rowCount
// at zero until endRefill.
void ChartTableModel::beginRefill() {
  beginResetModel();
  refilling_ = true;
  endResetModel();
}

// The sort goes back to table order before listShown, so rows_ becomes the subset's own numbers or
// mapping is dropped; refilled then lets sortOnTitleClicks forget its header state.
void ChartTableModel::endRefill() {
  beginResetModel();
  refilling_ = false;
  sortColumn_ = -1;
  listShown();
  endResetModel();
  emit refilled();
}

// A reset rather than row moves, since the new subset may share nothing with the old one; during a
// refill listShown does nothing and endRefill builds the list later.
void ChartTableModel::showSubset(const RecordSubset* subset) {
  beginResetModel();
  subset_ = subset;
  listShown();
  endResetModel();
}

// The records shown, in the sort in force.
void ChartTableModel::listShown() {
  // The table may be half built, so the list waits for endRefill.
  if (refilling_) return;
  const CellOrder order = cellOrderOf(sortColumn_);
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  // Unsorted, the whole table needs no list (mapped_ false, rows_ emptied), while a subset shows
  // its numbers in the subset's own order.
  if (sortColumn_ < 0) {
    mapped_ = subset_ != nullptr;
    rows_ = mapped_ ? subset_->numbers() : std::vector<uint32_t>{};
  } else if (subset_ != nullptr) {
    mapped_ = true;
    rows_ = sortedRecordNumbers(table_, subset_->numbers(), sortColumn_, descending, order);
  } else {
    mapped_ = true;
    rows_ = sortedRecordNumbers(table_, sortColumn_, descending, order);
  }
}

size_t ChartTableModel::shownCount() const {
  if (refilling_) return 0;
  // Unmapped, the count is the table's record count and no list is kept.
  return mapped_ ? rows_.size() : table_.recordCount();
}

size_t ChartTableModel::recordNumber(int viewRow) const {
  if (viewRow < 0 || static_cast<size_t>(viewRow) >= shownCount()) return 0;
  // Unmapped, row r shows record r + 1, so row 0 is record 1.
  return mapped_ ? rows_[viewRow] : static_cast<size_t>(viewRow) + 1;
}

int ChartTableModel::rowIn(size_t number) const {
  // A linear scan over rows_: on a sorted view of a million records, one call may walk the whole
  // list.
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row] == number) return static_cast<int>(row);
  }
  return -1;
}

int ChartTableModel::viewRowOf(size_t number) const {
  // 0 and numbers past the table are not records. Unmapped, record n sits at row n - 1.
  if (refilling_ || number == 0 || number > table_.recordCount()) return -1;
  return mapped_ ? rowIn(number) : static_cast<int>(number - 1);
}

void ChartTableModel::sort(int column, Qt::SortOrder order) {
  // Columns outside the fields, and any sort during a refill, are ignored.
  if (refilling_ || column < 0 || column >= kFieldCount) return;
  // The layout signals, not a reset, tell the view that rows were reordered, and VerticalSortHint
  // marks the move as a sort.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  sortColumn_ = column;
  sortOrder_ = order;
  listShown();
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

namespace {

// Record numbers from `from` on move by `by` (an insertion or a removal
// before them).
void renumber(std::vector<uint32_t>& rows, size_t from, int by) {
  for (uint32_t& number : rows) {
    // Computed in int64_t so that adding -1 stays exact before the value narrows back. For
    // example, inserting 2 records at 5 turns 7 into 9 and leaves 4 as it is.
    if (number >= from) number = static_cast<uint32_t>(static_cast<int64_t>(number) + by);
  }
}

}  // namespace

// In table order every record shows at its place. A sorted or partial view
// decides at the end, once the subset has followed the change.
void ChartTableModel::beginRecordsChange(const RecordsChange& change) {
  // Only an unmapped view opens the Qt bracket here: its rows are the table's rows, and Qt needs
  // the begin call before they change. A mapped view has nothing to announce until its subset has
  // followed.
  if (refilling_ || mapped_ || change.count == 0) return;
  const int row = static_cast<int>(change.record - 1);
  switch (change.kind) {
    case RecordsChange::Kind::Inserted:
    case RecordsChange::Kind::Appended:
      // Record n is row n - 1, so inserting 3 records at record 5 announces rows 4 to 6.
      beginInsertRows({}, row, row + static_cast<int>(change.count) - 1);
      break;
    case RecordsChange::Kind::Removed:
      // A removal announces the single row of change.record.
      beginRemoveRows({}, row, row);
      break;
    case RecordsChange::Kind::Replaced:
      break;
  }
}

void ChartTableModel::endRecordsChange(const RecordsChange& change) {
  // Matches the begin call's early returns for a refill or an empty change; mapped views do all
  // their work from here on.
  if (refilling_ || change.count == 0) return;
  switch (change.kind) {
    case RecordsChange::Kind::Inserted:
    case RecordsChange::Kind::Appended:
      followArrivals(change);
      break;
    case RecordsChange::Kind::Removed:
      followRemoval(change);
      break;
    case RecordsChange::Kind::Replaced:
      followReplacement(change);
      break;
  }
}

// A record that arrives in a sorted or partial view shows at the end, where
// the user looks for the one just added.
void ChartTableModel::followArrivals(const RecordsChange& change) {
  // Unmapped, beginRecordsChange already opened the insert, so only the close remains.
  if (!mapped_) {
    endInsertRows();
    return;
  }
  // Existing numbers at or past the insertion point shift first so the new ones cannot collide:
  // inserting 2 at record 5 turns 5 into 7, and then 5 and 6 are checked as arrivals.
  renumber(rows_, change.record, static_cast<int>(change.count));
  std::vector<uint32_t> arrived;
  for (size_t k = 0; k < change.count; ++k) {
    // Only arrivals the subset holds join; with no subset, shows takes them all.
    if (shows(change.record + k)) arrived.push_back(static_cast<uint32_t>(change.record + k));
  }
  if (arrived.empty()) return;
  // New rows go after the last mapped row rather than to a sorted place, so the sort in force is
  // not reapplied to them.
  const int first = static_cast<int>(rows_.size());
  beginInsertRows({}, first, first + static_cast<int>(arrived.size()) - 1);
  rows_.insert(rows_.end(), arrived.begin(), arrived.end());
  endInsertRows();
}

void ChartTableModel::followRemoval(const RecordsChange& change) {
  // Unmapped, this closes the removal that beginRecordsChange opened.
  if (!mapped_) {
    endRemoveRows();
    return;
  }
  // The row is looked up before rows_ changes; a record the view did not show removes no row.
  const int row = rowIn(change.record);
  if (row >= 0) beginRemoveRows({}, row, row);
  // After the entry goes, numbers above the removed record move down by one: removing 5 turns 8
  // into 7.
  std::erase(rows_, static_cast<uint32_t>(change.record));
  renumber(rows_, change.record + 1, -1);
  if (row >= 0) endRemoveRows();
}

void ChartTableModel::followReplacement(const RecordsChange& change) {
  // Compares where the record shows now with whether the subset still holds it. If it is shown and
  // held, the row repaints. If it is shown but no longer held, the row goes. If it is held but not
  // shown, it is appended at the end.
  const int row = viewRowOf(change.record);
  const bool shown = shows(change.record);
  if (row >= 0 && shown) {
    emit dataChanged(index(row, 0), index(row, kFieldCount - 1));
  } else if (row >= 0) {
    beginRemoveRows({}, row, row);
    // In a mapped view the grid row is the index into rows_. An unmapped view has no subset, so it
    // never reaches this branch.
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
  } else if (shown) {
    const int last = static_cast<int>(rows_.size());
    beginInsertRows({}, last, last);
    rows_.push_back(static_cast<uint32_t>(change.record));
    endInsertRows();
  }
}

int ChartTableModel::rowCount(const QModelIndex& parent) const {
  // A refill shows no rows at all, not even the trailing one.
  if (parent.isValid() || refilling_) return 0;
  // The records shown and the empty trailing row.
  return static_cast<int>(shownCount() + 1);
}

int ChartTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kFieldCount;
}

QVariant ChartTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || refilling_) return {};
  // recordNumber maps the grid row through rows_ when mapped.
  const size_t record = recordNumber(index.row());
  if (record == 0) return QString();  // the empty trailing row
  return shownFieldText(table_.cell(record, index.column()));
}

QVariant ChartTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  if (section < 0 || section >= kFieldCount) return {};
  return toQString(table_.titleAt(section));
}

void setUpChartGrid(QTableView& view, ChartTableModel& model) {
  view.setModel(&model);
  // Whole rows are selected, for copying them.
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The grid is read-only; copying goes through the selection instead.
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
  // The CutTextTips object takes the view as its parent, so it needs no owner here.
  new CutTextTips(view);
}

void applyColumnWidths(QTableView& view, const ChartTable& table) {
  for (int column = 0; column < kFieldCount; ++column) {
    // Each column takes the width the table holds for it, over all kFieldCount columns.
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
  // The indicator stays hidden until the first click, so table order shows no arrow.
  titles.setSortIndicatorShown(false);
  // Both lambdas share this object, so a refill can reset what the click handler reads; the
  // shared_ptr keeps it alive for as long as either connection holds it.
  auto sort = std::make_shared<GridSort>();
  QObject::connect(&titles, &QHeaderView::sectionClicked, &view, [&view, &model, sort](int column) {
    // A second click on the same column while ascending turns to descending. Any other click sorts
    // ascending, including a third click on that column (ascending, descending, ascending).
    const bool again = sort->column == column && sort->order == Qt::AscendingOrder;
    *sort = {column, again ? Qt::DescendingOrder : Qt::AscendingOrder};
    // A selection names grid rows, which now show other records.
    view.clearSelection();
    QHeaderView& header = *view.horizontalHeader();
    // The indicator is set from the kept state, overriding the flip the header made on its own.
    header.setSortIndicator(column, sort->order);
    header.setSortIndicatorShown(true);
    model.sort(column, sort->order);
  });
  // A refill shows the new table in its own order.
  QObject::connect(&model, &ChartTableModel::refilled, &view, [&view, sort] {
    *sort = {};
    // Hides the arrow along with the reset state, matching the table order endRefill restored.
    view.horizontalHeader()->setSortIndicatorShown(false);
  });
}

}  // namespace bazi::ui
