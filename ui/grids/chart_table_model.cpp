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

std::optional<uint64_t> dateOrderOf(std::string_view cell) {
  const calendar::DateTimeReading reading =
      calendar::readDateTime(cell, calendar::TimeOfDay::Optional);
  if (!reading.ok) return std::nullopt;
  const calendar::CivilDateTime& t = reading.value;
  return ((((uint64_t(t.year) * 100 + t.month) * 100 + t.day) * 100 + t.hour) * 100 + t.minute) *
             100 +
         t.second;
}

std::optional<uint64_t> chartOrderOf(std::string_view cell) {
  const std::optional<uint32_t> order = sexagenaryOrderOf(cell);
  return order ? std::optional<uint64_t>(*order) : std::nullopt;
}

}  // namespace

CellOrder cellOrderOf(int column) {
  if (column == kChartField) return chartOrderOf;
  if (column == kSolarBirthColumn || column == kMarriageColumn) return dateOrderOf;
  return {};
}

ChartTableModel::ChartTableModel(const ChartTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

void ChartTableModel::beginRefill() {
  beginResetModel();
  refilling_ = true;
  endResetModel();
}

void ChartTableModel::endRefill() {
  beginResetModel();
  refilling_ = false;
  order_.clear();
  shown_.clear();
  filtered_ = false;
  endResetModel();
  emit refilled();
}

const std::vector<uint32_t>* ChartTableModel::mapping() const {
  if (filtered_) return &shown_;
  return order_.empty() ? nullptr : &order_;
}

size_t ChartTableModel::shownCount() const {
  return filtered_ ? shown_.size() : table_.recordCount();
}

size_t ChartTableModel::recordNumber(int viewRow) const {
  if (refilling_ || viewRow < 0 || static_cast<size_t>(viewRow) >= shownCount()) return 0;
  const std::vector<uint32_t>* rows = mapping();
  return rows == nullptr ? static_cast<size_t>(viewRow) + 1 : (*rows)[viewRow];
}

int ChartTableModel::rowIn(const std::vector<uint32_t>& rows, size_t number) {
  for (size_t row = 0; row < rows.size(); ++row) {
    if (rows[row] == number) return static_cast<int>(row);
  }
  return -1;
}

int ChartTableModel::viewRowOf(size_t number) const {
  if (refilling_ || number == 0 || number > table_.recordCount()) return -1;
  const std::vector<uint32_t>* rows = mapping();
  return rows == nullptr ? static_cast<int>(number - 1) : rowIn(*rows, number);
}

void ChartTableModel::sort(int column, Qt::SortOrder order) {
  if (refilling_ || column < 0 || column >= kFieldCount) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  order_ = sortedRecordNumbers(table_, column, order == Qt::DescendingOrder, cellOrderOf(column));
  if (filtered_) {
    std::vector<bool> kept(table_.recordCount() + 1);
    for (const uint32_t number : shown_) kept[number] = true;
    shown_.clear();
    for (const uint32_t number : order_) {
      if (kept[number]) shown_.push_back(number);
    }
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ChartTableModel::showOnly(const std::vector<uint32_t>& numbers) {
  if (refilling_) return;
  beginResetModel();
  if (order_.empty()) {
    shown_ = numbers;
  } else {
    std::vector<bool> kept(table_.recordCount() + 1);
    for (const uint32_t number : numbers) kept[number] = true;
    shown_.clear();
    for (const uint32_t number : order_) {
      if (kept[number]) shown_.push_back(number);
    }
  }
  filtered_ = true;
  endResetModel();
}

void ChartTableModel::showAll() {
  if (!filtered_) return;
  beginResetModel();
  filtered_ = false;
  shown_.clear();
  endResetModel();
}

namespace {

// Record numbers from `from` on move by `by` (an insertion or a removal
// before them).
void renumber(std::vector<uint32_t>& rows, size_t from, int by) {
  for (uint32_t& number : rows) {
    if (number >= from) number = static_cast<uint32_t>(static_cast<int64_t>(number) + by);
  }
}

}  // namespace

// A record inserted or appended shows at the end of a sorted or found view,
// where the user looks for the one just added; in table order, at its place.
void ChartTableModel::beginRecordsChange(const RecordsChange& change) {
  if (refilling_) return;
  const std::vector<uint32_t>* rows = mapping();
  switch (change.kind) {
    case RecordsChange::Kind::Inserted:
    case RecordsChange::Kind::Appended: {
      const int first =
          rows == nullptr ? static_cast<int>(change.record - 1) : static_cast<int>(rows->size());
      beginInsertRows({}, first, first + static_cast<int>(change.count) - 1);
      break;
    }
    case RecordsChange::Kind::Removed:
      if (const int row = viewRowOf(change.record); row >= 0) beginRemoveRows({}, row, row);
      break;
    case RecordsChange::Kind::Replaced:
      break;
  }
}

void ChartTableModel::endRecordsChange(const RecordsChange& change) {
  if (refilling_) return;
  const bool mapped = mapping() != nullptr;
  switch (change.kind) {
    case RecordsChange::Kind::Inserted:
    case RecordsChange::Kind::Appended:
      for (std::vector<uint32_t>* rows : {&order_, &shown_}) {
        renumber(*rows, change.record, static_cast<int>(change.count));
      }
      for (size_t k = 0; k < change.count; ++k) {
        const auto number = static_cast<uint32_t>(change.record + k);
        if (!order_.empty()) order_.push_back(number);
        if (filtered_) shown_.push_back(number);
      }
      endInsertRows();
      break;
    case RecordsChange::Kind::Removed: {
      const int row =
          mapped ? rowIn(*mapping(), change.record) : static_cast<int>(change.record - 1);
      for (std::vector<uint32_t>* rows : {&order_, &shown_}) {
        std::erase(*rows, static_cast<uint32_t>(change.record));
        renumber(*rows, change.record + 1, -1);
      }
      if (row >= 0) endRemoveRows();
      break;
    }
    case RecordsChange::Kind::Replaced:
      if (const int row = viewRowOf(change.record); row >= 0) {
        emit dataChanged(index(row, 0), index(row, kFieldCount - 1));
      }
      break;
  }
}

int ChartTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || refilling_) return 0;
  // The records shown and the empty trailing row.
  return static_cast<int>(shownCount() + 1);
}

int ChartTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kFieldCount;
}

QVariant ChartTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || refilling_) return {};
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
  new CutTextTips(view);
}

void applyColumnWidths(QTableView& view, const ChartTable& table) {
  for (int column = 0; column < kFieldCount; ++column) {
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
  auto sort = std::make_shared<GridSort>();
  QObject::connect(&titles, &QHeaderView::sectionClicked, &view, [&view, &model, sort](int column) {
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
  QObject::connect(&model, &ChartTableModel::refilled, &view, [&view, sort] {
    *sort = {};
    view.horizontalHeader()->setSortIndicatorShown(false);
  });
}

}  // namespace bazi::ui
