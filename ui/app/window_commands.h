#pragma once
// The window's commands beyond the collection's: 载入数据库 (and loading the
// same files again), 查询, 保存条件…, 打开条件…, 清空条件, 导出结果…,
// 导出统计…, 用户指南, 软件说明, the view 命盘 of a row, and loading at
// start-up the files loaded when the window last closed. Each runs one
// command of the workbench and tells its outcome once its progress dialog
// has closed: a load's unread files, a query's outcome as the query run
// tells it (no condition, no match, or the results page).
//
// Used from the window's thread only.

#include <QObject>
#include <QPointer>
#include <vector>

#include "analysis/chart_analysis.h"
#include "app/page_window.h"
#include "chart_view/chart_view.h"
#include "conditions/condition_names.h"
#include "ports/shell_ports.h"
#include "ports/user_ports.h"
#include "workbench/workbench.h"

class QAction;
class QMainWindow;
class QMenu;
class QTreeWidget;

namespace bazi::ui {

class AboutWindow;
class DraggedColumnWidths;
class PanelBinding;
class QtDelivery;
class ShownGrids;
class StatsPage;

class WindowCommands : public QObject, private TabSwitcher {
  Q_OBJECT

 public:
  struct Parts {
    QMainWindow& window;
    Workbench& bench;
    QtDelivery& delivery;
    ShellPorts ports;
    UserPorts& user;
    PageWindows& pages;
    QTreeWidget& fileList;
    QTabWidget& tabs;
    ConditionNames names;
    PanelBinding& binding;
    const ShownGrids& grids;
    ChartViews& views;
    ChartAnalysis& analysis;
    PillarCalculator& calculator;
    StatsPage& stats;
    DraggedColumnWidths& recordsWidths;
    DraggedColumnWidths& resultsWidths;
  };

  WindowCommands(Parts parts, QObject* parent);

  void load();
  // Loads the files of the collection again, as they are now.
  void reload();
  // At start-up: loads the files loaded when the window last closed, unless
  // the user turned that off; those gone are named in the status bar.
  void reopenLastFiles();
  // When the window closes: the collection's files, for the next start.
  void rememberLastFiles();
  // The check 启动时载入上次的命例库, in `file` above `before`.
  void offerReopening(QMenu& file, QAction* before);
  void query();
  void saveConditions();
  void openConditions();
  void clearConditions();
  void exportResults();
  void exportStatistics();
  void openUserGuide();
  void openAboutWindow();
  void closeAboutWindows();
  // The view 命盘 of record `number` (a row double-clicked, or Enter).
  void openChartView(size_t number);
  // The view of the current row of the grid on the page shown, if any.
  void openCurrentChartView();

 private:
  void loadWith(FileChooser& chooser);
  void switchToTab(int index) override;
  QString chooseStatisticsPath();

  Parts parts_;
  std::vector<QPointer<AboutWindow>> aboutWindows_;
};

}  // namespace bazi::ui
