/*
 * Builds and shows a window over `parent` that lists statistics-log entries: a totals label, then
 * a read-only table with one row per entry in the order given, then a Close button. Each entry's
 * confirmations are flattened into a single cell by confirmationsText. The window is not modal,
 * deletes itself when closed, and the returned pointer is valid only until then.
 */
#include "stats/stats_log_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "stats/stats_log_file.h"

namespace bazi::ui {
namespace {

// QString::fromStdString reads the bytes as UTF-8, so the log's text fields are taken to be UTF-8.
QString utf8(const std::string& text) { return QString::fromStdString(text); }

// "日主:甲 已验证 q=7.9e-08；月令:病 未验证 q=0.50".
QString confirmationsText(const std::vector<db::LoggedConfirmation>& confirmations) {
  // An entry with no confirmations yields an empty list, so its cell stays blank.
  QStringList parts;
  for (const db::LoggedConfirmation& c : confirmations) {
    // Each verdict becomes "feature status q=…", where q is printed in 'g' format with two
    // significant digits, e.g. 0.01234 becomes "0.012".
    parts << QStringLiteral("%1 %2 q=%3")
                 .arg(utf8(c.feature),
                      c.confirmed ? QStringLiteral("已验证") : QStringLiteral("未验证"))
                 .arg(c.q, 0, 'g', 2);
  }
  // Verdicts are joined with a full-width semicolon and no trailing separator.
  return parts.join(QStringLiteral("；"));
}

}  // namespace

QWidget* showStatsLog(QWidget& parent, const std::vector<db::StatsLogEntry>& entries) {
  auto* dialog = new QDialog(&parent);
  dialog->setObjectName(QStringLiteral("统计日志"));
  dialog->setWindowTitle(QStringLiteral("统计日志"));
  // The dialog frees itself once closed; until then it is also a child of `parent`.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The totals are taken from the same entries the table shows, so the label and the rows always
  // agree.
  const db::StatsLogTotals totals = db::totalsOf(entries);
  auto* count = new QLabel(statsLogCountText({totals.runs, totals.features}), dialog);
  count->setObjectName(QStringLiteral("统计日志总数"));
  const QStringList titles = {QStringLiteral("时间"),    QStringLiteral("半库"),
                              QStringLiteral("命例数"),  QStringLiteral("符合数"),
                              QStringLiteral("特征数"),  QStringLiteral("基准"),
                              QStringLiteral("验证结果")};
  // The row count is fixed up front from the entries, and each cell is then placed with setItem.
  auto* table = new QTableWidget(static_cast<int>(entries.size()), titles.size(), dialog);
  table->setObjectName(QStringLiteral("统计日志表"));
  table->setHorizontalHeaderLabels(titles);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < static_cast<int>(entries.size()); ++r) {
    const db::StatsLogEntry& entry = entries[r];
    const QStringList cells = {utf8(entry.time),
                               utf8(entry.half),
                               QString::number(entry.charts),
                               QString::number(entry.matches),
                               QString::number(entry.features.size()),
                               utf8(entry.baselines),
                               confirmationsText(entry.confirmations)};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Only the time cell carries a tooltip; it is the run's conditions, so hovering a row's
      // first cell shows what was queried.
      if (c == 0) item->setToolTip(utf8(entry.conditions));  // the conditions of the run
      table->setItem(r, c, item);
    }
  }
  table->resizeColumnsToContents();
  // The last column, the verdicts, is usually the longest, so it takes whatever width is left over
  // after the others are sized to their contents.
  table->horizontalHeader()->setStretchLastSection(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  // The Close button emits rejected; closing then triggers the delete-on-close set above.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(count);
  layout->addWidget(table, 1);
  layout->addWidget(buttons);
  dialog->resize(760, 420);
  // show() returns at once rather than blocking as exec() would, so the window sits beside the
  // main one.
  dialog->show();
  return dialog;
}

}  // namespace bazi::ui
