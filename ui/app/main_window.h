#pragma once
// The main window: a menu bar (menu_bar.h) over the client area, which holds
// the load and about buttons, the files of the last load, the status and count
// labels, and the tab pages with the records grid, the condition panel, the
// results grid and the statistics; a status bar under it says where a file
// went. It owns the tables and the panel; the load, the query and the
// collection's keeper (collection_keeper.h) change them, and the window shows
// them afterwards. Used from the window's thread only.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "analysis/chart_analysis.h"
#include "app/page_window.h"
#include "app/progress_dialog.h"
#include "app/resize_rule.h"
#include "chart_view/chart_view.h"
#include "conditions/condition_names.h"
#include "conditions/condition_panel.h"
#include "grids/chart_table_model.h"
#include "ports/file_dialogs.h"
#include "ports/shell_ports.h"
#include "ports/user_questions.h"
#include "workspace/workspace.h"

class QComboBox;
class QLabel;
class QTabWidget;
class QTableView;
class QTreeWidget;

namespace bazi::ui {

class AboutWindow;
class CollectionCommands;
class CollectionKeeper;
class DraggedColumnWidths;
class FindBar;
class LiveCountLabels;
class MenuBar;
class PanelBinding;
class StatsPage;
class WholeTextLabel;

inline constexpr QSize kInitialOuterSize(951, 534);

// A record as a grid shows it, with where it is stored when the window can
// write it back (a match that an edit replaced since the query has none).
struct ShownRecord {
  ChartRecord record;
  std::optional<RecordOrigin> origin;
  const IndexedChart* entry = nullptr;  // its index entry, when the index holds it
};

class MainWindow : public QMainWindow, private TabSwitcher {
  Q_OBJECT

 public:
  MainWindow(ChartAnalysis& analysis, PillarCalculator& calculator, ShellPorts ports);
  ~MainWindow() override;

  const Workspace& workspace() const { return workspace_; }
  const ConditionPanel& panel() const { return panel_; }
  // The size the resize rule reads: the client area with the frame and
  // caption around it; the menu bar and the status bar are not counted, so
  // the controls keep their places in the client area.
  QSize outerSize() const;
  void resizeOuter(QSize outer);
  MenuBar& menus() { return *menus_; }

  // The commands of the buttons 按钮_载入数据库, 按钮_查询 and 按钮1. While a
  // load or a query runs, none of them starts.
  void loadDatabases();
  void runQueryCommand();
  void openAboutWindow();

  // 保存条件… and 打开条件… (Ctrl+S, Ctrl+O), 导出结果… (Ctrl+E), 导出统计….
  void saveConditions();
  void openConditions();
  void exportResults();
  void exportStatistics();
  // 清空条件: the panel as at start-up.
  void clearConditions();
  // 用户指南 (F1): the page shipped with the program, in its page window.
  void openUserGuide();
  // The view 命盘 of the chart in row `viewRow` of a grid (double-click, Enter).
  void openChartView(const ChartTableModel& model, int viewRow);
  // The view of the current row of the grid on the page shown, if any.
  void openCurrentChartView();
  // The dialogs the file commands ask; Qt's own unless a test answers.
  void setFileDialogs(FileDialogs& dialogs) { dialogs_ = &dialogs; }
  FileDialogs& fileDialogs() { return *dialogs_; }
  // The questions the collection commands ask; Qt's own unless a test answers.
  void setQuestions(UserQuestions& questions) { questions_ = &questions; }
  UserQuestions& questions() { return *questions_; }
  MessagePort& messages() { return ports_.messages; }

  // Keeping the collection: its commands, the changes they make, the find box.
  CollectionCommands& collectionCommands() { return *collectionCommands_; }
  CollectionKeeper& keeper() { return *keeper_; }
  FindBar& findBar() { return *findBar_; }
  ChartViews& chartViews() { return chartViews_; }
  // The record in the current row of the grid on the page shown, if any.
  std::optional<ShownRecord> currentRecord() const;
  // What the view of `record` shows, its 大运 included (entry: its index
  // entry, or nullptr).
  ChartSheet chartSheet(const ChartRecord& record, const IndexedChart* entry);
  // The folder 记录, where new collections are made.
  QString recordsFolderPath() const;
  // Loads the files of the collection again, as they are now.
  void reloadDatabases();
  // At start-up: loads the files loaded when the window last closed, unless
  // the user turned that off; those gone are named in the status bar.
  void reopenLastFiles();
  // A load, a query or an import is running.
  bool busy() const { return busy_; }
  // Runs a long command: none of the others starts until it ends.
  void runBusy(const std::function<void()>& command);
  std::chrono::milliseconds progressDelay() const { return progressDelay_; }

  // How long a load or a query runs before its progress dialog shows.
  void setProgressDelay(std::chrono::milliseconds delay) { progressDelay_ = delay; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void switchToTab(int index) override;
  ConditionNames conditionNames() const;
  QString chooseStatisticsPath();
  bool eventFilter(QObject* watched, QEvent* event) override;
  QSize frameExtent() const;
  QSize chromeExtent() const;
  void buildLayout();
  void buildTabs();
  void showLabels();
  bool resultsStale() const;
  void offerValuesFound();
  void offerValuesFoundWhenSeen();
  MainGeometry currentGeometry() const;
  void applyGeometry(const MainGeometry& geometry);
  void keepOnScreen(QMargins frame);
  QMargins frameMargins() const;
  void wireGrid(QTableView& grid, ChartTableModel& model);
  void keepCollection();
  void loadWith(FileChooser& chooser);
  std::optional<ShownRecord> shownRecord(const ChartTableModel& model, int viewRow) const;
  void wireFileCommands(QWidget& tenGodsPage);
  void rememberBetweenRuns();
  void offerReopening();

  Workspace workspace_;
  ConditionPanel panel_;
  ChartAnalysis& analysis_;
  PillarCalculator& calculator_;
  ShellPorts ports_;
  PageWindows pages_;

  std::optional<ConditionPanel> queriedPanel_;  // the conditions of the results shown
  ChartTableModel recordsModel_;
  ChartTableModel resultsModel_;
  QWidget* client_ = nullptr;  // 客户区: the controls at their places
  MenuBar* menus_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QLabel* status_ = nullptr;
  WholeTextLabel* count_ = nullptr;
  QLabel* note_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QTableView* recordsGrid_ = nullptr;
  QTableView* resultsGrid_ = nullptr;
  PanelBinding* binding_ = nullptr;
  std::array<QComboBox*, kInfoFieldCount> infoFields_{};
  PanelControls panelControls_;     // the same pointers the binding holds
  StatsPage* statsPage_ = nullptr;  // page 7, "统计"
  LiveCountLabels* liveCount_ = nullptr;
  std::vector<QPointer<AboutWindow>> aboutWindows_;
  ChartViews chartViews_;
  QtFileDialogs qtDialogs_{this};
  FileDialogs* dialogs_ = &qtDialogs_;
  QtQuestions qtQuestions_{this};
  UserQuestions* questions_ = &qtQuestions_;
  CollectionKeeper* keeper_ = nullptr;
  CollectionCommands* collectionCommands_ = nullptr;
  FindBar* findBar_ = nullptr;
  DraggedColumnWidths* recordsWidths_ = nullptr;
  DraggedColumnWidths* resultsWidths_ = nullptr;
  bool shown_ = false;
  bool valuesOffered_ = true;  // the combos offer the loaded records' texts
  bool restored_ = false;      // the place and size of the last run came back
  // A load or query is running. Its progress dialog blocks the user's input
  // to the window but lets events through, so the commands check this too.
  bool busy_ = false;
  std::chrono::milliseconds progressDelay_ = kProgressDelay;
};

}  // namespace bazi::ui
