/*
 * Builds the statistics page: a note and an export button above a splitter holding a sortable
 * table of feature statistics beside a bar chart, with the page kept on the results grid's
 * rectangle over the tabs. startAfterQuery stops any earlier job and counts features on a
 * std::jthread, reusing the kept collection counts when the yin-yang swap setting matches. The
 * outcome is queued back to the window's thread and shown only if generation_ has not moved on
 * since. pauseForEdit remembers an unfinished job, and followRecords then reports it and updates
 * the kept counts. show fills rows_, the table and the chart, and exportTo writes the CSV and then
 * a PNG of the chart.
 */
#include "stats_page.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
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
#include <exception>
#include <memory>

#include "qt_text.h"
#include "shell/processor_state.h"
#include "stats/indexed_chart_features.h"
#include "stats/stats_csv.h"
#include "stats_chart.h"

namespace bazi::ui {
namespace {

// The role holding each cell's raw value, which the proxy sorts by, so that numeric columns sort
// by number rather than by their formatted text.
const int kSortRole = Qt::UserRole + 1;

QString noQueryText() {
  return QStringLiteral("尚未查询：查询之后，这里比较符合条件的命例与全部命例。");
}

// Where the results grid stands on its page, by the window's resize rule.
QRect gridRectFor(QSize tabs) { return {6, 27, tabs.width() - 11, tabs.height() - 52}; }

// The number each column sorts by; the feature sorts by its name.
QVariant sortValue(const FeatureStat& s, int column) {
  // Columns follow the header order set in the constructor, so column 9 (q) falls to the default
  // case; counts are wrapped as qulonglong and shares, lift, p and q stay doubles.
  switch (column) {
    case 0:
      return toQString(s.feature);
    case 1:
      return QVariant::fromValue<qulonglong>(s.n);
    case 2:
      return QVariant::fromValue<qulonglong>(s.k);
    case 3:
      return s.share;
    case 4:
      return QVariant::fromValue<qulonglong>(s.N);
    case 5:
      return QVariant::fromValue<qulonglong>(s.K);
    case 6:
      return s.baseShare;
    case 7:
      return s.lift;
    case 8:
      return s.p;
    default:
      return s.q;
  }
}

}  // namespace

// The job's result handed to show(). A non-empty failure means the counting threw and the rows are
// not used; collection is set only when the collection was counted afresh, and show() then keeps
// it.
struct StatsPage::Outcome {
  std::vector<FeatureStat> rows;
  std::optional<FeatureCounts> collection;  // counted afresh, to keep
  bool yinYangSwap = false;
  QString failure;
};

StatsPage::StatsPage(QWidget& canvas, QTabWidget& tabs) : QWidget(&canvas), tabs_(tabs) {
  setObjectName(QStringLiteral("统计页"));
  note_ = new QLabel(noQueryText(), this);
  note_->setObjectName(QStringLiteral("统计说明"));
  export_ = new QPushButton(QStringLiteral("导出统计…"), this);
  export_->setObjectName(QStringLiteral("按钮_导出统计"));
  export_->setEnabled(false);

  // Ten columns, matching sortValue's cases 0 to 9.
  model_ = new QStandardItemModel(0, 10, this);
  model_->setHorizontalHeaderLabels(
      {QStringLiteral("特征"), QStringLiteral("n"), QStringLiteral("k"), QStringLiteral("占比"),
       QStringLiteral("N"), QStringLiteral("K"), QStringLiteral("全库占比"),
       QStringLiteral("提升度"), QStringLiteral("p"), QStringLiteral("q")});
  // The view sorts through this proxy by kSortRole, while model_ keeps rows in the order of rows_.
  auto* sorted = new QSortFilterProxyModel(this);
  sorted->setSourceModel(model_);
  sorted->setSortRole(kSortRole);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  table_ = new QTableView(splitter);
  table_->setObjectName(QStringLiteral("统计表"));
  table_->setModel(sorted);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setDefaultSectionSize(22);
  // The table opens sorted by q, smallest first.
  table_->horizontalHeader()->setSortIndicator(9, Qt::AscendingOrder);
  table_->setSortingEnabled(true);
  chart_ = new QChart;
  chart_->legend()->setAlignment(Qt::AlignBottom);
  chart_->setMargins(QMargins(2, 2, 2, 2));
  chart_->setBackgroundRoundness(0);
  chartView_ = new QChartView(chart_, splitter);
  chartView_->setObjectName(QStringLiteral("统计图"));
  chartView_->setRenderHint(QPainter::Antialiasing);
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  // With stretch factors 2:3 and these sizes, the table starts at two fifths of the width and the
  // chart at three fifths.
  splitter->setSizes({2000, 3000});

  auto* top = new QHBoxLayout;
  top->addWidget(note_, 1);
  top->addWidget(export_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(splitter, 1);

  // The default chooser is a save dialog; cancelling it returns an empty path, and exportChosen
  // then does nothing.
  chooseExportPath_ = [this] {
    return QFileDialog::getSaveFileName(this, QStringLiteral("导出统计"), QString(),
                                        QStringLiteral("CSV (*.csv)"));
  };
  connect(export_, &QPushButton::clicked, this, &StatsPage::exportChosen);
  // Watching the tabs' resizes keeps the page on the grid rectangle; followTabs places it once
  // now.
  tabs_.installEventFilter(this);
  followTabs();
}

// The job's lambda captures this, so it is stopped and joined before the members it uses are
// destroyed.
StatsPage::~StatsPage() { stop(); }

void StatsPage::startAfterQuery(const Workspace& workspace, bool yinYangSwap,
                                PillarCalculator& calculator) {
  // Stopping changes generation_, so an outcome the earlier job has already posted is dropped.
  stop();
  rows_.clear();
  fillTable();
  // With no matches no job starts, and the table stays empty.
  if (workspace.results.recordCount() == 0) {
    note_->setText(QStringLiteral("没有符合条件的命例，无可统计。"));
    return;
  }
  note_->setText(QStringLiteral("统计中。。。"));
  // Kept collection counts are reused only when they were counted under the same swap setting;
  // otherwise both matches and collection are counted, and show() keeps the new collection.
  const FeatureCounts* kept =
      collection_ && collectionSwap_ == yinYangSwap ? &*collection_ : nullptr;
  const unsigned generation = generation_;
  pending_ = true;
  job_ = std::jthread(
      [this, &workspace, yinYangSwap, &calculator, kept, generation](const std::stop_token& stop) {
        clearUpperVectorState();  // left in use by the window's thread, it slows SSE code
        auto outcome = std::make_shared<Outcome>();
        outcome->yinYangSwap = yinYangSwap;
        try {
          IndexedChartFeatures source(calculator, yinYangSwap);
          const CountingOptions everyCore{0};
          if (kept != nullptr) {
            const auto matches = countFeatures(workspace.results, source, everyCore, stop);
            // An empty result ends the job without posting anything, so the note keeps "统计中。。。"
            // unless something else changes it.
            if (!matches) return;
            outcome->rows = compareFeatures(*matches, *kept);
          } else {
            auto counts = countMatchesAndCollection(workspace.results, workspace.records, source,
                                                    everyCore, stop);
            if (!counts) return;
            outcome->rows = compareFeatures(counts->matches, counts->collection);
            outcome->collection = std::move(counts->collection);
          }
        } catch (const std::exception& e) {
          outcome->failure = QString::fromLocal8Bit(e.what());
        }
        // The outcome is queued to the page's thread; the generation check drops it if stop() ran
        // in between.
        QMetaObject::invokeMethod(
            this,
            [this, outcome, generation] {
              if (generation == generation_) show(*outcome);
            },
            Qt::QueuedConnection);
      });
}

void StatsPage::stop() {
  ++generation_;  // an outcome already on its way is not shown
  pending_ = false;
  if (job_.joinable()) {
    job_.request_stop();
    job_.join();
  }
}

void StatsPage::pauseForEdit() {
  // An unfinished job stays remembered across repeated pauses until followRecords reports it.
  interrupted_ = interrupted_ || pending_;
  stop();
}

void StatsPage::followRecords(const ChartTable& leaving, const ChartTable& arriving,
                              PillarCalculator& calculator) {
  if (interrupted_) note_->setText(QStringLiteral("命例有改动，统计没有做完：请再查询一次。"));
  interrupted_ = false;
  // Without kept counts there is nothing to update; the next query counts the collection afresh.
  if (!collection_ || (leaving.recordCount() == 0 && arriving.recordCount() == 0)) return;
  // The changes are counted under collectionSwap_, so they match the kept counts: the leaving
  // records are subtracted and the arriving records added, with no full recount.
  IndexedChartFeatures source(calculator, collectionSwap_);
  subtractCounts(*collection_, *countFeatures(leaving, source));
  addCounts(*collection_, *countFeatures(arriving, source));
}

void StatsPage::reset() {
  stop();
  // Dropping the kept counts makes the next query recount the whole collection.
  collection_.reset();
  rows_.clear();
  fillTable();
  note_->setText(noQueryText());
}

void StatsPage::finishPending() {
  // The job is joined first, then its queued call is delivered, so show() has run before this
  // returns.
  if (job_.joinable()) job_.join();
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void StatsPage::show(const Outcome& outcome) {
  pending_ = false;
  // On failure the table stays as startAfterQuery cleared it, and collection_ is left unchanged.
  if (!outcome.failure.isEmpty()) {
    note_->setText(QStringLiteral("统计失败：") + outcome.failure);
    return;
  }
  if (outcome.collection) {
    collection_ = outcome.collection;
    collectionSwap_ = outcome.yinYangSwap;
  }
  rows_ = outcome.rows;
  fillTable();
  // The note's match and collection totals are read from the first row's n and N.
  const FeatureStat& any = rows_.front();
  note_->setText(
      QStringLiteral("符合数：%1  全部：%2  特征：%3  （q < 0.05 的特征：表中粗体，图中 *）")
          .arg(any.n)
          .arg(any.N)
          .arg(rows_.size()));
}

void StatsPage::fillTable() {
  // The model is rebuilt from rows_ on each call, so an empty rows_ clears the table and the
  // chart.
  model_->removeRows(0, model_->rowCount());
  for (const FeatureStat& stat : rows_) {
    const std::vector<std::string> cells = statsCells(stat);
    QList<QStandardItem*> items;
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      // The feature cell is converted with toQString, as sortValue's column 0 is; the other cells
      // with fromStdString.
      auto* item = new QStandardItem(column == 0 ? toQString(cells[0])
                                                 : QString::fromStdString(cells[column]));
      item->setData(sortValue(stat, column), kSortRole);
      if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Only the feature cell is bolded when q is below kMarkedBelowQ.
      if (column == 0 && stat.q < kMarkedBelowQ) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      items << item;
    }
    model_->appendRow(items);
  }
  table_->resizeColumnsToContents();
  showFeatureBars(*chart_, rows_);
  export_->setEnabled(!rows_.empty());
}

bool StatsPage::exportTo(const QString& csvPath) {
  QString pngPath = csvPath;
  // The PNG name drops a ".csv" suffix in any case: "out.CSV" gives "out.png", and "out" gives
  // "out.png" while the CSV is written to "out" as given.
  if (pngPath.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) pngPath.chop(4);
  pngPath += QStringLiteral(".png");
  QFile csv(csvPath);
  const std::string text = statsCsv(rows_);
  const bool csvWritten =
      csv.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      csv.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
  csv.close();
  // The PNG is tried only after the whole CSV text was written; grab() renders the chart view at
  // its on-screen size. The warning names whichever file failed.
  const bool pngWritten = csvWritten && chartView_->grab().save(pngPath, "PNG");
  if (!pngWritten) {
    QMessageBox::warning(this, QStringLiteral("导出统计"),
                         QStringLiteral("无法写入文件：") + (csvWritten ? pngPath : csvPath));
  }
  // True only when both files were written.
  return pngWritten;
}

void StatsPage::exportChosen() {
  const QString path = chooseExportPath_();
  if (!path.isEmpty()) exportTo(path);
}

bool StatsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &tabs_ && event->type() == QEvent::Resize) followTabs();
  // The base result is returned, so the resize still reaches the tabs.
  return QWidget::eventFilter(watched, event);
}

// For example, tabs of 800 × 600 place the page at (6, 27) with size 789 × 548.
void StatsPage::followTabs() { setGeometry(gridRectFor(tabs_.size())); }

}  // namespace bazi::ui
