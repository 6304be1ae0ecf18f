#pragma once
// The page "统计": what the matches of the last query have in common, as a
// sortable table and a bar chart, with an export of both. Above them the
// user chooses what the matches are set beside — the rest of the collection
// alone, the calendar's expectation, shuffled control groups, or all — the
// number of control groups and their seed, and may set a second condition
// set from a file (group against group); the births' distributions by
// decade, solar month and 时辰 show beside the chart. The statistics read
// one half of the collection (held_out_half.h), the exploration half unless
// the user chooses the validation half or the whole collection; the page
// and its export say which. Every run is appended to the collection's log of
// runs (stats_log_file.h), whose count the page shows and its export
// carries; "统计日志…" lists the runs. The user marks features of an
// exploration (the check of each, or the first N by q) and presses 验证:
// the workbench tests them on the validation half and the table adds the
// verdicts, with an earlier verdict on the same conditions beside. 稳健性重跑
// reruns the marked features under the other readings of the births
// (stats/sensitivity.h) and adds a column for each, 不稳 marking the row.
// 分层 splits the statistics by 资料来源 or 时间精度 of the birth details or
// by a field of the record (stats/strata.h) and adds each feature's
// Mantel–Haenszel odds ratio over the strata. How the checks show is in
// finding_checks.h.
//
// The workbench counts the statistics as a job after the results are shown
// (workbench/match_statistics.h), with a progress bar and a cancel here, and
// the page fills when they are done; a change of the choices above runs them
// again for the same query, and a change of the records over the matches as
// they then stand.
//
// Used from the window's thread only.

#include <QWidget>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "conditions/condition_panel.h"
#include "stats/feature_comparison.h"
#include "stats/stats_log_file.h"
#include "stats/stats_report.h"
#include "workbench/workbench.h"

class QComboBox;
class QImage;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace bazi::ui {

class DistributionCharts;
class EventStatsPanel;
class FeatureChartView;
class QtDelivery;

// The items of the choice 组合框_统计基准, in its order.
enum class StatsBaseline { RestAlone, Calendar, Controls, All };
// The items of the choice 组合框_统计半库, in its order: the exploration half
// (the first choice), the validation half, the whole collection.
enum class StatsHalf { Exploration, Validation, Whole };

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

  // The second group's conditions, named `name` (the file's): the
  // statistics then set the matches against its matches, and run again for
  // the last query. None sets them against the collection again.
  void setVersusConditions(std::optional<ConditionPanel> panel, const QString& name = {});
  // "对比条件…" asks for a conditions file and reads it into the panel and
  // the name it is given; false when nothing was opened (it says why).
  using VersusOpener = std::function<bool(ConditionPanel& panel, QString& name)>;
  void setVersusOpener(VersusOpener opener) { openVersus_ = std::move(opener); }

  // The part on the years of events (event_stats_panel.h).
  EventStatsPanel& events() { return *events_; }
  // Every feature compared, those the conditions force included (last,
  // marked forced).
  const std::vector<FeatureStat>& rows() const { return rows_; }
  // The last statistics' report (its rows are in rows()), if any.
  const std::optional<StatsReport>& report() const { return report_; }
  // Writes the table as CSV to `csvPath` (".csv" added to a name without a
  // suffix) and the chart as a PNG of kExportPictureSize beside it (same
  // name, ending .png); with the births' distributions, also NAME-分布.csv
  // and a PNG of each (NAME-年代.png, NAME-节月.png, NAME-时辰.png). False,
  // with a message box, when a file cannot be written.
  bool exportTo(QString csvPath);
  // Asks where "导出统计…" writes; an empty answer cancels.
  void setExportPathChooser(std::function<QString()> chooser) {
    chooseExportPath_ = std::move(chooser);
  }
  // "导出统计…": asks where, then exports there.
  void exportChosen();
  // "统计日志…": lists the runs of the collection's log (a message box when
  // it cannot be read).
  void showLog();
  // The features marked for 验证 (GBK), whatever the table's order.
  const std::set<std::string>& marked() const { return marked_; }
  // Marks the `count` compared features of smallest q, and only those.
  void markFirstByQ(int count);

 signals:
  // After an export, the two files written.
  void exported(const QString& csvPath, const QString& picturePath);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void statisticsChanged() override;
  void loadEnded() override;
  void showLogged(const StatisticsShown& shown);
  void showConfirmation();
  void showStrata();
  void showSensitivity();
  void showFollowUp(QLabel& note, const QString& text, FollowUp phase,
                    const std::optional<StatsLogCount>& logged);
  void markChanged(QStandardItem* item);
  std::vector<std::string> databases() const;
  StatisticsChoices chosenChoices() const;
  void chooseAgain();
  void showDone(bool versus);
  QString baselineText() const;
  QString halfText() const;
  bool exportDistributions(const QString& csvPath);
  void fillTable();
  std::vector<FeatureStat> comparedRows() const;
  std::vector<FeatureStat> forcedRows() const;
  std::vector<FeatureStat> chartedRows() const;
  QImage exportPicture() const;
  void followTabs();

  QTabWidget& tabs_;
  Workbench& bench_;
  QtDelivery& delivery_;
  QLabel* note_ = nullptr;
  QLabel* forcedNote_ = nullptr;    // the features the conditions force
  QLabel* baselineNote_ = nullptr;  // what the baselines used
  QComboBox* baseline_ = nullptr;
  QComboBox* half_ = nullptr;
  QComboBox* strata_ = nullptr;
  QLabel* strataNote_ = nullptr;
  QLabel* logCount_ = nullptr;    // 本库已做 N 次统计…
  QLabel* logWarning_ = nullptr;  // why the last run is not in the log
  QPushButton* logButton_ = nullptr;
  QSpinBox* firstN_ = nullptr;
  QPushButton* markFirst_ = nullptr;
  QPushButton* confirm_ = nullptr;
  QLabel* confirmNote_ = nullptr;
  QPushButton* rerun_ = nullptr;
  QLabel* rerunNote_ = nullptr;
  QSpinBox* controlGroups_ = nullptr;
  QSpinBox* seed_ = nullptr;
  QPushButton* versusButton_ = nullptr;
  QPushButton* versusClear_ = nullptr;
  QLabel* versusName_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  DistributionCharts* distributions_ = nullptr;
  VersusOpener openVersus_;
  QPushButton* export_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  FeatureChartView* chartView_ = nullptr;
  EventStatsPanel* events_ = nullptr;  // the ten gods of the years of events
  std::function<QString()> chooseExportPath_;

  std::vector<FeatureStat> rows_;
  std::optional<StatsReport> report_;
  std::optional<StrataReport> strataReport_;  // of the statistics shown
  std::optional<Half> shownHalf_;             // of the statistics shown
  std::optional<StatsLogCount> logged_;       // the log's count after the statistics shown
  StatsLogFile logFile_;
  std::set<std::string> marked_;
  bool filling_ = false;  // the table is being filled: its checks are not the user's
  std::optional<ConditionPanel> versus_;  // the second group's conditions
  StatisticsShown::Phase shownPhase_ = StatisticsShown::Phase::None;
  Observation observation_;
};

}  // namespace bazi::ui
