/*
 * Builds the event-statistics panel: a keyword box, an explanatory note and a read-only table
 * whose columns are the shared statistics columns up to, but not including, the calendar ones.
 * Finishing an edit of the keyword hands its GBK text to the workbench. The workbench later calls
 * eventStatisticsChanged through the observer, which rewrites the note to match the counted state
 * and refills the table from rows(), which reads the workbench's current statistics each time.
 */
#include "stats/event_stats_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "ports/qt_text.h"
#include "stats/stats_cells.h"

namespace bazi::ui {

// Events have no calendar and no control groups: their columns end before them.
constexpr int kEventColumnCount = kCalendarShareColumn;

EventStatsPanel::EventStatsPanel(Workbench& bench, QWidget* parent)
    : QWidget(parent), bench_(bench), observation_(bench, *this) {
  setObjectName(QStringLiteral("事件统计"));
  keyword_ = new QLineEdit(this);
  keyword_->setObjectName(QStringLiteral("输入框_事件关键字"));
  keyword_->setPlaceholderText(QStringLiteral("全部事件"));
  keyword_->setMaximumWidth(160);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("事件统计说明"));
  note_->setWordWrap(true);
  // Header texts and tips are taken from kStatsColumnTitles by column index, so the first
  // kEventColumnCount entries must keep the StatsColumn order.
  model_ = new QStandardItemModel(0, kEventColumnCount, this);
  for (int column = 0; column < kEventColumnCount; ++column) {
    const StatsColumnTitle& title = kStatsColumnTitles[column];
    model_->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(title.title));
    model_->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(title.tip), Qt::ToolTipRole);
  }
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("事件统计表"));
  table_->setModel(model_);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setDefaultSectionSize(22);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("事件关键字："), this));
  top->addWidget(keyword_);
  top->addWidget(note_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(table_, 1);
  // editingFinished fires on Return or when the box loses focus; the text is converted with toGbk
  // before it reaches the workbench.
  connect(keyword_, &QLineEdit::editingFinished, this,
          [this] { bench_.setEventKeyword(toGbk(keyword_->text())); });
  // Run once here so the note and table match whatever the workbench already holds, before any
  // notification arrives.
  eventStatisticsChanged();
}

void EventStatsPanel::eventStatisticsChanged() {
  const EventStatisticsShown& shown = bench_.eventStatistics();
  // Three states: not yet counted, counted with no rows, and counted with rows; only the last
  // shows the event counts.
  if (!shown.counted) {
    note_->setText(QStringLiteral(
        "查询之后，这里比较符合条件者流年事件之年（及其大运）的天干十神与全部命例。"));
  } else if (shown.rows.empty()) {
    note_->setText(QStringLiteral("符合条件的命例没有含此关键字、写有年份的流年事件。"));
  } else {
    note_->setText(
        QStringLiteral("符合条件者的事件：流年 %1 件，大运已知 %2 件；全部命例：%3 件、%4 件")
            .arg(shown.matches.yearEvents)
            .arg(shown.matches.luckEvents)
            .arg(shown.collection.yearEvents)
            .arg(shown.collection.luckEvents));
  }
  fill();
}

void EventStatsPanel::fill() {
  // The rows are rebuilt from scratch on each change; removing rows leaves the header data set in
  // the constructor in place.
  model_->removeRows(0, model_->rowCount());
  for (const FeatureStat& stat : rows()) {
    QList<QStandardItem*> items;
    for (int column = 0; column < kEventColumnCount; ++column) {
      auto* item = new QStandardItem(statsCellText(stat, column));
      // Column 0 is the feature name and stays left-aligned; every later column holds a number.
      if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      items << item;
    }
    model_->appendRow(items);
  }
  // Widths are recomputed after the fill so they fit the new contents.
  table_->resizeColumnsToContents();
}

}  // namespace bazi::ui
