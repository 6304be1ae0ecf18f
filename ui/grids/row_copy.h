#pragma once
// Ctrl+C on a grid: the selected rows, in the order the grid shows them,
// under the title row, as tab-separated lines that paste into a spreadsheet
// as a table. A cell holding a tab, a line break or a quote is quoted, with
// its quotes doubled, as spreadsheets write such cells themselves.

#include <QString>

class QTableView;

namespace bazi::ui {

class ChartTableModel;

// Empty when no record row is selected.
QString selectedRowsText(const QTableView& grid, const ChartTableModel& model);
// Makes Ctrl+C (the platform's copy key) on `grid` copy selectedRowsText.
void copyRowsOnCopyKey(QTableView& grid, const ChartTableModel& model);

}  // namespace bazi::ui
