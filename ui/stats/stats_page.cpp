#include "stats/stats_page.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "ports/qt_delivery.h"
#include "ports/qt_text.h"
#include "stats/event_stats_panel.h"
#include "stats/stats_cells.h"
#include "stats/stats_chart.h"
#include "stats/stats_csv.h"

namespace bazi::ui {
namespace {

const int kSortRole = Qt::UserRole + 1;
constexpr int kLeastEventsHeight = 110;

QString noQueryText() {
  return QStringLiteral(
      "尚未查询。查询之后，这里列出符合条件的命例有哪些特征比全部命例中多见或少见：各特征在"
      "两者中的占比、提升和显著性（p、q），并把 q 最小的特征画成图。");
}

// Where the results grid stands on its page, by the window's resize rule.
QRect gridRectFor(QSize tabs) { return {6, 27, tabs.width() - 11, tabs.height() - 52}; }

QString forcedText(const std::vector<FeatureStat>& forced) {
  QStringList present;
  int absent = 0;
  for (const FeatureStat& stat : forced) {
    if (stat.k == 0) {
      ++absent;
    } else {
      present << toQString(stat.feature);
    }
  }
  QString text = QStringLiteral("查询条件本身决定的特征（不列入表和图）：");
  if (!present.isEmpty())
    text += QStringLiteral("符合命例都有 ") + present.join(QStringLiteral("、"));
  if (absent > 0) {
    text += (present.isEmpty() ? QString() : QStringLiteral("；")) +
            QStringLiteral("因而都没有的 %1 个特征").arg(absent);
  }
  return text;
}

}  // namespace

StatsPage::StatsPage(QWidget& canvas, QTabWidget& tabs, Workbench& bench, QtDelivery& delivery)
    : QWidget(&canvas),
      tabs_(tabs),
      bench_(bench),
      delivery_(delivery),
      observation_(bench, *this) {
  setObjectName(QStringLiteral("统计页"));
  note_ = new QLabel(noQueryText(), this);
  note_->setObjectName(QStringLiteral("统计说明"));
  export_ = new QPushButton(QStringLiteral("导出统计…"), this);
  export_->setObjectName(QStringLiteral("按钮_导出统计"));
  export_->setEnabled(false);

  note_->setWordWrap(true);
  forcedNote_ = new QLabel(this);
  forcedNote_->setObjectName(QStringLiteral("条件决定的特征"));
  forcedNote_->setWordWrap(true);
  forcedNote_->hide();

  model_ = new QStandardItemModel(0, kStatsColumnCount, this);
  for (int column = 0; column < kStatsColumnCount; ++column) {
    const StatsColumnTitle& title = kStatsColumnTitles[column];
    model_->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(title.title));
    model_->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(title.tip), Qt::ToolTipRole);
  }
  auto* sorted = new QSortFilterProxyModel(this);
  sorted->setSourceModel(model_);
  sorted->setSortRole(kSortRole);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  table_ = new QTableView(splitter);
  table_->setObjectName(QStringLiteral("统计表"));
  table_->setModel(sorted);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setDefaultSectionSize(22);
  table_->horizontalHeader()->setSortIndicator(kQColumn, Qt::AscendingOrder);
  table_->setSortingEnabled(true);
  chartView_ = new FeatureChartView(splitter);
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  splitter->setSizes({2000, 3000});

  auto* top = new QHBoxLayout;
  top->addWidget(note_, 1);
  top->addWidget(export_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(forcedNote_);
  // The events' table below takes a quarter of the height the chart's
  // features leave, at least its keyword line and two rows.
  auto* upAndDown = new QSplitter(Qt::Vertical, this);
  upAndDown->setChildrenCollapsible(false);
  upAndDown->addWidget(splitter);
  events_ = new EventStatsPanel(bench, upAndDown);
  events_->setMinimumHeight(kLeastEventsHeight);
  upAndDown->setStretchFactor(0, 3);
  upAndDown->setStretchFactor(1, 1);
  upAndDown->setSizes({3000, 1000});
  layout->addWidget(upAndDown, 1);

  chooseExportPath_ = [] { return QString(); };
  connect(export_, &QPushButton::clicked, this, &StatsPage::exportChosen);
  tabs_.installEventFilter(this);
  followTabs();
  fillTable();
}

void StatsPage::finishPending() { settleJobs(bench_, delivery_); }

void StatsPage::statisticsChanged() {
  const StatisticsShown& shown = bench_.statistics();
  forced_ = shown.forced;
  rows_ = shown.phase == StatisticsShown::Phase::Done ? shown.rows : std::vector<FeatureStat>{};
  fillTable();
  switch (shown.phase) {
    case StatisticsShown::Phase::None:
      note_->setText(noQueryText());
      break;
    case StatisticsShown::Phase::NoMatches:
      note_->setText(QStringLiteral("没有符合条件的命例，无可统计。"));
      break;
    case StatisticsShown::Phase::Counting:
      note_->setText(QStringLiteral("统计中。。。"));
      break;
    case StatisticsShown::Phase::Failed:
      note_->setText(QStringLiteral("统计失败：") + QString::fromLocal8Bit(shown.failure));
      break;
    case StatisticsShown::Phase::Done:
      note_->setText(QStringLiteral("符合条件：%1 个命例  全部：%2 个命例  特征：%3  （q < 0.05 "
                                    "的特征：表中粗体，图中 *）")
                         .arg(rows_.empty() ? 0 : rows_.front().n)
                         .arg(rows_.empty() ? 0 : rows_.front().N)
                         .arg(comparedRows().size()));
      break;
  }
}

// A feature the conditions force, and that the matches have or lack
// accordingly: the second test keeps a feature the first names wrongly in
// the table.
bool StatsPage::isForced(const FeatureStat& stat) const {
  return (stat.k == stat.n && forced_.present.contains(stat.feature)) ||
         (stat.k == 0 && forced_.absent.contains(stat.feature));
}

std::vector<FeatureStat> StatsPage::comparedRows() const {
  std::vector<FeatureStat> compared;
  for (const FeatureStat& stat : rows_) {
    if (!isForced(stat)) compared.push_back(stat);
  }
  return compared;
}

std::vector<FeatureStat> StatsPage::forcedRows() const {
  std::vector<FeatureStat> forced;
  for (const FeatureStat& stat : rows_) {
    if (isForced(stat)) forced.push_back(stat);
  }
  return forced;
}

std::vector<FeatureStat> StatsPage::chartedRows() const { return comparedRows(); }

void StatsPage::fillTable() {
  model_->removeRows(0, model_->rowCount());
  for (const FeatureStat& stat : comparedRows()) {
    QList<QStandardItem*> items;
    for (int column = 0; column < kStatsColumnCount; ++column) {
      auto* item = new QStandardItem(statsCellText(stat, column));
      item->setData(statsSortValue(stat, column), kSortRole);
      if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (column == kFeatureColumn && stat.q < kMarkedBelowQ) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      items << item;
    }
    model_->appendRow(items);
  }
  table_->resizeColumnsToContents();
  const std::vector<FeatureStat> forced = forcedRows();
  forcedNote_->setVisible(!forced.empty());
  if (!forced.empty()) forcedNote_->setText(forcedText(forced));
  chartView_->showRows(chartedRows());
  export_->setEnabled(!rows_.empty());
}

// The chart drawn afresh at the export's size, its texts scaled with it,
// rather than the page's small chart enlarged.
QImage StatsPage::exportPicture() const {
  auto* chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setBackgroundRoundness(0);
  QChartView view(chart);
  view.setRenderHint(QPainter::Antialiasing);
  view.resize(kExportPictureSize);
  showFeatureBars(*chart, chartedRows(), 2.0);
  return view.grab().toImage();
}

bool StatsPage::exportTo(QString csvPath) {
  if (QFileInfo(csvPath).suffix().isEmpty()) csvPath += QStringLiteral(".csv");
  QString pngPath = csvPath;
  pngPath.chop(QFileInfo(csvPath).suffix().size() + 1);
  pngPath += QStringLiteral(".png");
  QFile csv(csvPath);
  // The events' ten gods follow the chart features, as rows of their own
  // (流年:…, 大运:…), their numbers counting events.
  std::vector<FeatureStat> written = rows_;
  written.insert(written.end(), events_->rows().begin(), events_->rows().end());
  const std::string text = statsCsv(written);
  const bool csvWritten =
      csv.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      csv.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
  csv.close();
  const bool pngWritten = csvWritten && exportPicture().save(pngPath, "PNG");
  if (!pngWritten) {
    QMessageBox::warning(this, QStringLiteral("错误："),
                         QStringLiteral("无法写入文件：") +
                             QDir::toNativeSeparators(csvWritten ? pngPath : csvPath));
    return false;
  }
  emit exported(csvPath, pngPath);
  return true;
}

void StatsPage::exportChosen() {
  const QString path = chooseExportPath_();
  if (!path.isEmpty()) exportTo(path);
}

bool StatsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &tabs_ && event->type() == QEvent::Resize) followTabs();
  return QWidget::eventFilter(watched, event);
}

void StatsPage::followTabs() { setGeometry(gridRectFor(tabs_.size())); }

}  // namespace bazi::ui
