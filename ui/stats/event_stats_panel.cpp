#include "stats/event_stats_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "ports/qt_text.h"
#include "stats/event_ten_gods.h"
#include "stats/stats_cells.h"

namespace bazi::ui {

// Events have no calendar and no control groups: their columns end before them.
constexpr int kEventColumnCount = kCalendarShareColumn;

EventStatsPanel::EventStatsPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("事件统计"));
  keyword_ = new QLineEdit(this);
  keyword_->setObjectName(QStringLiteral("输入框_事件关键字"));
  keyword_->setPlaceholderText(QStringLiteral("全部事件"));
  keyword_->setMaximumWidth(160);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("事件统计说明"));
  note_->setWordWrap(true);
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
  connect(keyword_, &QLineEdit::editingFinished, this, &EventStatsPanel::count);
  clear();
}

void EventStatsPanel::showAfterQuery(const Workspace& workspace, PillarCalculator& calculator,
                                     bool yinYangSwap) {
  workspace_ = &workspace;
  tables_ = std::make_unique<const EventTables>(calculator, yinYangSwap);
  count();
}

void EventStatsPanel::clear() {
  workspace_ = nullptr;
  rows_.clear();
  note_->setText(
      QStringLiteral("查询之后，这里比较符合条件者流年事件之年（及其大运）的天干十神与全部命例。"));
  fill();
}

void EventStatsPanel::count() {
  if (workspace_ == nullptr || tables_ == nullptr) return;
  const std::string keyword = toGbk(keyword_->text());
  const Workspace& w = *workspace_;
  // The results are copies of records; their numbers in the records table
  // are not kept, so the matches are counted over the results table.
  const EventTenGodCounts matches =
      countEventTenGods(w.results, {}, true, nullptr, *tables_, keyword);
  const EventTenGodCounts all = countEventTenGods(w.records, {}, true, &w.index, *tables_, keyword);
  rows_ = compareEventTenGods(matches, all);
  note_->setText(
      rows_.empty()
          ? QStringLiteral("符合条件的命例没有含此关键字、写有年份的流年事件。")
          : QStringLiteral("符合条件者的事件：流年 %1 件，大运已知 %2 件；全部命例：%3 件、%4 件")
                .arg(matches.yearEvents)
                .arg(matches.luckEvents)
                .arg(all.yearEvents)
                .arg(all.luckEvents));
  fill();
}

void EventStatsPanel::fill() {
  model_->removeRows(0, model_->rowCount());
  for (const FeatureStat& stat : rows_) {
    QList<QStandardItem*> items;
    for (int column = 0; column < kEventColumnCount; ++column) {
      auto* item = new QStandardItem(statsCellText(stat, column));
      if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      items << item;
    }
    model_->appendRow(items);
  }
  table_->resizeColumnsToContents();
}

}  // namespace bazi::ui
