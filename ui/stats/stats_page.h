#pragma once
// The page "统计": what the matches of the last query have in common, as a
// sortable table and a bar chart, with an export of both.
//
// The statistics are computed on threads of their own after the results are
// shown, and the page fills when they are done. The job reads the window's
// tables, so the window stops it (stop, reset) before a load or a query
// changes them. The collection's counts are kept for the next query with the
// same yinYangSwap box until the next load, and follow the window's edits.

#include <QWidget>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/pillar_calculator.h"
#include "conditions/condition_panel.h"
#include "stats/feature_comparison.h"
#include "stats/forced_features.h"
#include "workspace/workspace.h"

class QImage;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace bazi::ui {

class EventStatsPanel;
class FeatureChartView;

// The exported chart: large enough to print or to put on a slide.
inline constexpr QSize kExportPictureSize(1600, 1200);

class StatsPage : public QWidget {
  Q_OBJECT

 public:
  // Placed on `canvas`, the page of `tabs`, where the results grid stands on
  // its page, and kept the size of that grid.
  StatsPage(QWidget& canvas, QTabWidget& tabs);
  ~StatsPage() override;

  // Starts the statistics of the query just run: its results against the
  // records, ten gods as the box yinYangSwap of `panel` gave them; and
  // the features its conditions force (forced_features.h) are listed apart,
  // out of the table and the chart.
  void startAfterQuery(const Workspace& workspace, const ConditionPanel& panel,
                       PillarCalculator& calculator);
  // Stops a running job; what the page shows stays.
  void stop();
  // Stops a running job, forgets the collection's counts and shows that no
  // query has been made on the charts now loaded.
  void reset();
  // Waits for a running job and shows its outcome.
  void finishPending();
  // The window is about to change the records: a job reading them stops.
  void pauseForEdit();
  // Then it took `leaving` from the collection and added `arriving`: the
  // collection's counts kept for the next query follow, so it need not count
  // the collection again. What the page shows stays, as the results do; when
  // a job was stopped before it was done, the page says to query again.
  void followRecords(const ChartTable& leaving, const ChartTable& arriving,
                     PillarCalculator& calculator);

  // The part on the years of events (event_stats_panel.h).
  EventStatsPanel& events() { return *events_; }
  // Every feature compared, those the conditions force included.
  const std::vector<FeatureStat>& rows() const { return rows_; }
  // Writes the table as CSV to `csvPath` (".csv" added to a name without a
  // suffix) and the chart as a PNG of kExportPictureSize beside it (same
  // name, ending .png). False, with a message box, when a file cannot be
  // written.
  bool exportTo(QString csvPath);
  // Asks where "导出统计…" writes; an empty answer cancels.
  void setExportPathChooser(std::function<QString()> chooser) {
    chooseExportPath_ = std::move(chooser);
  }
  // "导出统计…": asks where, then exports there.
  void exportChosen();

 signals:
  // After an export, the two files written.
  void exported(const QString& csvPath, const QString& picturePath);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Outcome;
  void show(const Outcome& outcome);
  void fillTable();
  bool isForced(const FeatureStat& stat) const;
  std::vector<FeatureStat> comparedRows() const;
  std::vector<FeatureStat> forcedRows() const;
  std::vector<FeatureStat> chartedRows() const;
  QImage exportPicture() const;
  void followTabs();

  QTabWidget& tabs_;
  QLabel* note_ = nullptr;
  QLabel* forcedNote_ = nullptr;  // the features the conditions force
  QPushButton* export_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  FeatureChartView* chartView_ = nullptr;
  EventStatsPanel* events_ = nullptr;  // the ten gods of the years of events
  std::function<QString()> chooseExportPath_;

  std::vector<FeatureStat> rows_;
  ForcedFeatures forced_;                    // of the query the rows are of
  std::optional<FeatureCounts> collection_;  // of the charts loaded now
  bool collectionSwap_ = false;              // the box those counts were taken with
  unsigned generation_ = 0;                  // a job's outcome shows only if still current
  bool pending_ = false;                     // a job started and its outcome not shown
  bool interrupted_ = false;                 // an edit stopped a job before it was done
  std::jthread job_;
};

}  // namespace bazi::ui
