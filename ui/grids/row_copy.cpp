/*
 * Copies the grid's selected rows to the clipboard as tab-separated text that a spreadsheet can
 * paste, with the title row first. An event filter on the grid catches the platform's copy key,
 * and selectedRowsText builds the text from the model, skipping the empty trailing row.
 */
#include "grids/row_copy.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

#include "grids/chart_table_model.h"

namespace bazi::ui {
namespace {

// Quotes a cell only when it holds a tab, a line break or a quote, and doubles the quotes inside:
// a"b becomes "a""b".
QString spreadsheetCell(QString cell) {
  static const QString kSpecial = QStringLiteral("\t\r\n\"");
  if (std::none_of(cell.begin(), cell.end(), [](QChar c) { return kSpecial.contains(c); })) {
    return cell;
  }
  cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + cell + QLatin1Char('"');
}

QString line(const QAbstractItemModel& model, int row, Qt::Orientation header) {
  QStringList cells;
  for (int column = 0; column < model.columnCount(); ++column) {
    // Horizontal asks for the title row; any other orientation reads the cells of `row`.
    const QVariant value = header == Qt::Horizontal
                               ? model.headerData(column, Qt::Horizontal, Qt::DisplayRole)
                               : model.index(row, column).data();
    cells.append(spreadsheetCell(value.toString()));
  }
  return cells.join(QLatin1Char('\t'));
}

class CopyKeyFilter : public QObject {
 public:
  CopyKeyFilter(QTableView& grid, const ChartTableModel& model)
      : QObject(&grid), grid_(grid), model_(model) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool shortcut = event->type() == QEvent::ShortcutOverride;
    if (!shortcut && event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    // Any other key passes on untouched.
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) return false;
    // Accepting the ShortcutOverride claims the copy key ahead of any window shortcut bound to it.
    event->accept();
    if (shortcut) return false;  // the key press follows, to the grid
    const QString text = selectedRowsText(grid_, model_);
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
    return true;
  }

 private:
  QTableView& grid_;
  const ChartTableModel& model_;
};

}  // namespace

QString selectedRowsText(const QTableView& grid, const ChartTableModel& model) {
  if (grid.selectionModel() == nullptr) return {};
  QList<int> rows;
  for (const QModelIndex& index : grid.selectionModel()->selectedRows()) {
    // The trailing row and rows outside the grid have record number 0 and are dropped.
    if (model.recordNumber(index.row()) != 0) rows.append(index.row());
  }
  if (rows.isEmpty()) return {};
  // selectedRows follows the selection rather than the grid, so the rows are sorted to copy in
  // grid order.
  std::sort(rows.begin(), rows.end());
  QStringList lines{line(model, 0, Qt::Horizontal)};
  for (int row : rows) lines.append(line(model, row, Qt::Vertical));
  // Every line ends in a newline, the last one included.
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void copyRowsOnCopyKey(QTableView& grid, const ChartTableModel& model) {
  grid.installEventFilter(new CopyKeyFilter(grid, model));
}

}  // namespace bazi::ui
