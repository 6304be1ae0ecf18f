#pragma once
// The page "统计": what the matches of the last query have in common, as a
// sortable table and a bar chart, with an export of both.
//
// The workbench counts the statistics as a job after the results are shown
// (workbench/match_statistics.h), and the page fills when they are done; a
// change of the records restarts them over the matches as they then stand.

#include <QWidget>
#include <functional>
#include <vector>

#include "stats/feature_comparison.h"
#include "stats/forced_features.h"
#include "workbench/workbench.h"

class QImage;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace bazi::ui {

class EventStatsPanel;
class FeatureChartView;
class QtDelivery;

// The exported chart: large enough to print or to put on a slide.
inline constexpr QSize kExportPictureSize(1600, 1200);

class StatsPage : public QWidget, private WorkbenchObserver {
  Q_OBJECT

 public:
  // Placed on `canvas`, the page of `tabs`, where the results grid stands on
  // its page, and kept the size of that grid. The features the conditions
  // of the query force (forced_features.h) are listed apart, out of the
  // table and the chart.
  StatsPage(QWidget& canvas, QTabWidget& tabs, Workbench& bench, QtDelivery& delivery);

  // Waits for the statistics being counted and shows them.
  void finishPending();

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
  void statisticsChanged() override;
  void fillTable();
  bool isForced(const FeatureStat& stat) const;
  std::vector<FeatureStat> comparedRows() const;
  std::vector<FeatureStat> forcedRows() const;
  std::vector<FeatureStat> chartedRows() const;
  QImage exportPicture() const;
  void followTabs();

  QTabWidget& tabs_;
  Workbench& bench_;
  QtDelivery& delivery_;
  QLabel* note_ = nullptr;
  QLabel* forcedNote_ = nullptr;  // the features the conditions force
  QPushButton* export_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  FeatureChartView* chartView_ = nullptr;
  EventStatsPanel* events_ = nullptr;  // the ten gods of the years of events
  std::function<QString()> chooseExportPath_;

  std::vector<FeatureStat> rows_;
  ForcedFeatures forced_;  // of the query the rows are of
  Observation observation_;
};

}  // namespace bazi::ui
