#pragma once
// The main window: a menu bar (menu_bar.h) over the client area
// (window_layout.h), and a status bar under it that says how many records
// are loaded and where a file went. It composes the parts and binds them to
// one workbench (workbench/workbench.h), which owns the records, the panel,
// the results and the state, and runs every command; the commands
// (command_registry.h) reach it through window_commands.h and
// collection_commands.h, and what it tells is shown by the grids, the
// labels, the live count and the page 统计. Used from the window's thread only.

#include <QMainWindow>
#include <chrono>
#include <memory>

#include "analysis/chart_analysis.h"
#include "app/page_window.h"
#include "app/window_layout.h"
#include "chart_view/chart_view.h"
#include "grids/chart_table_model.h"
#include "ports/shell_ports.h"
#include "ports/user_ports.h"
#include "workbench/workbench.h"

namespace bazi::ui {

class CollectionCommands;
class CommandRegistry;
class DraggedColumnWidths;
class FindBar;
class MenuBar;
class QtDelivery;
class ShownGrids;
class WindowCommands;

inline constexpr QSize kInitialOuterSize(951, 534);

class MainWindow : public QMainWindow, private WorkbenchObserver {
  Q_OBJECT

 public:
  MainWindow(ChartAnalysis& analysis, PillarCalculator& calculator, ShellPorts ports);
  ~MainWindow() override;

  Workbench& workbench() { return bench_; }
  const Workspace& workspace() const { return bench_.workspace(); }
  const ConditionPanel& panel() const { return bench_.panel(); }
  // The size the resize rule reads: the client area with the frame and
  // caption around it; the menu bar and the status bar are not counted, so
  // the controls keep their places in the client area.
  QSize outerSize() const;
  void resizeOuter(QSize outer);

  WindowCommands& commands() { return *commands_; }
  CollectionCommands& collectionCommands() { return *collectionCommands_; }
  FindBar& findBar() { return *findBar_; }
  // The dialogs and questions the commands ask; Qt's own unless a test answers.
  void setFileDialogs(FileDialogs& dialogs) { user_.dialogs = &dialogs; }
  void setQuestions(UserQuestions& questions) { user_.questions = &questions; }
  // How long a command runs before its progress dialog shows.
  void setProgressDelay(std::chrono::milliseconds delay) { user_.progressDelay = delay; }
  // Lets every job end and its answers show (for tests).
  void settleJobs();

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void stateChanged() override;
  void historyChanged() override;
  void wireGrid(QTableView& grid, ChartTableModel& model);
  QSize frameExtent() const;
  QSize chromeExtent() const;
  void fitOnceFramed();

  ChartAnalysis& analysis_;
  PillarCalculator& calculator_;
  ShellPorts ports_;
  PageWindows pages_;
  QtDelivery* delivery_;  // made first and gone last: the jobs answer through it
  Workbench bench_;
  ChartTableModel recordsModel_;
  ChartTableModel resultsModel_;
  ChartViews chartViews_;
  QtFileDialogs qtDialogs_{this};
  QtQuestions qtQuestions_{this};
  UserPorts user_{&qtDialogs_, &qtQuestions_};
  QWidget* client_ = nullptr;  // 客户区: the controls at their places
  WindowParts parts_;
  CommandRegistry* registry_ = nullptr;
  MenuBar* menus_ = nullptr;
  std::unique_ptr<ShownGrids> grids_;
  WindowCommands* commands_ = nullptr;
  CollectionCommands* collectionCommands_ = nullptr;
  FindBar* findBar_ = nullptr;
  DraggedColumnWidths* recordsWidths_ = nullptr;
  DraggedColumnWidths* resultsWidths_ = nullptr;
  std::unique_ptr<Observation> observation_;
  bool shown_ = false;
  bool restored_ = false;       // the place and size of the last run came back
  bool awaitingFrame_ = false;  // restored, and not yet fitted with the frame it got
};

}  // namespace bazi::ui
