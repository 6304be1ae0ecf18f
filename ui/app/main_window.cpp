/*
 * Builds the main window and ties every part of it to the one workbench. The constructor creates
 * the client area and its layout, then the command registry and the menu bar, the panel binding,
 * the live count, the grids and the two command objects, and finally brings back the last run's
 * place and size. The workbench's notifications only refresh the registry. Sizing happens in
 * stages: the constructor, then the first show, then the first move or resize after the window
 * manager has framed the window. Closing shuts the side windows and saves the geometry, the last
 * files and the column widths.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include "app/command_binding.h"
#include "app/command_registry.h"
#include "app/menu_bar.h"
#include "app/status_labels.h"
#include "app/tab_canvas.h"
#include "app/window_commands.h"
#include "app/window_settings.h"
#include "collection/collection_commands.h"
#include "conditions/live_count.h"
#include "conditions/panel_binding.h"
#include "conditions/values_offered.h"
#include "grids/find_bar.h"
#include "grids/grids_follow.h"
#include "grids/row_copy.h"
#include "grids/shown_grids.h"
#include "ports/qt_delivery.h"
#include "ports/qt_text.h"
#include "stats/stats_page.h"
#include "widgets/whole_text_label.h"

namespace bazi::ui {
namespace {

QString caption() {
  return QStringLiteral(
      "Yalvik八字库查询 V2.0    联系方式：见用户指南    如发现软件BUG，请与作者联系！");
}

QFont windowFont(QFont font) {
  font.setPixelSize(12);
  return font;
}

}  // namespace

// Members are built in their declaration order: delivery_ before bench_, which takes it, and
// bench_ before the two models, which hold its records. Reordering those fields in the header
// would hand them unbuilt objects.
MainWindow::MainWindow(ChartAnalysis& analysis, PillarCalculator& calculator, ShellPorts ports)
    : analysis_(analysis),
      calculator_(calculator),
      ports_(ports),
      pages_(ports.folder.programFolder(), ports.browser),
      delivery_(new QtDelivery(this)),
      bench_(calculator, ports.editor, *delivery_),
      recordsModel_(bench_.workspace().records),
      resultsModel_(bench_.workspace().records) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(caption());
  setFont(windowFont(font()));
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("客户区"));
  setCentralWidget(client_);
  // parts_ must exist before anything below, since almost every part reads its controls from it.
  parts_ = buildWindowLayout(*client_);
  registry_ = new CommandRegistry(*this);
  // The menu bar fills its menus with the registry's actions, so the registry has to be made
  // first.
  menus_ = new MenuBar(*this, *registry_);
  setMenuBar(menus_);
  for (QComboBox* field : parts_.controls.info) menus_->letCommandKeysThrough(*field);
  QTabWidget& tabs = *parts_.tabs;
  auto* stats = new StatsPage(*parts_.statsCanvas, tabs, bench_, *delivery_);
  auto* binding = new PanelBinding(bench_.panel(), parts_.controls, this);
  binding->showModel();
  auto* liveCount =
      new LiveCountLabels(bench_, *delivery_, parts_.controls, tabs, parts_.conditionPages, this);
  liveCount->spillInto(*statusBar());
  new ValuesOffered(bench_, *binding, tabs);
  new GridsFollow(bench_, recordsModel_, resultsModel_, this);
  new StatusLabels(bench_, *parts_.status, *parts_.count, tabs, *statusBar());
  wireGrid(*parts_.recordsGrid, recordsModel_);
  wireGrid(*parts_.resultsGrid, resultsModel_);
  recordsWidths_ = new DraggedColumnWidths(*parts_.recordsGrid, QStringLiteral("records"));
  resultsWidths_ = new DraggedColumnWidths(*parts_.resultsGrid, QStringLiteral("results"));
  grids_ = std::make_unique<ShownGrids>(tabs, ShownGrid{*parts_.recordsGrid, recordsModel_},
                                        ShownGrid{*parts_.resultsGrid, resultsModel_});
  findBar_ = new FindBar(*menus_, tabs, *parts_.recordsGrid, recordsModel_, bench_);
  // commands_ is set before the collection commands are made, because their reload callback calls
  // into it.
  commands_ =
      new WindowCommands({*this, bench_, *delivery_, ports_, user_, pages_, *parts_.tree, tabs,
                          ConditionNames(tabs, parts_.controls), *binding, *grids_, chartViews_,
                          analysis_, calculator_, *stats, *recordsWidths_, *resultsWidths_},
                         this);
  collectionCommands_ = new CollectionCommands(
      {*this, bench_, *delivery_, user_, ports_.messages, *grids_, chartViews_, analysis_,
       calculator_, *parts_.tree, fromNativePath(recordsFolder(ports_.folder.recordsHome())),
       [this](const QString& text) { statusBar()->showMessage(text); },
       [this] { commands_->reload(); }},
      this);
  // The chart views get their actions only once the collection commands exist.
  chartViews_.setActions(collectionCommands_);
  connect(stats, &StatsPage::exported, this,
          [this](const QString& csvPath, const QString& picturePath) {
            statusBar()->showMessage(
                QStringLiteral("统计已导出到 %1 和 %2")
                    .arg(QDir::toNativeSeparators(csvPath), QDir::toNativeSeparators(picturePath)));
          });
  bindCommands(*registry_, *commands_, *collectionCommands_, *findBar_, parts_,
               [this] { close(); });
  followCurrentRow(*registry_, *grids_, bench_, parts_);
  commands_->offerReopening(menus_->menu(Menu::File), &registry_->action(Command::Quit));
  registry_->follow(bench_);
  // Made last: the observer callbacks call registry_, which exists by now.
  observation_ = std::make_unique<Observation>(bench_, static_cast<WorkbenchObserver&>(*this));
  statusBar()->setSizeGripEnabled(true);
  // Resizes of the client area are caught in eventFilter, which lays the controls out again.
  client_->installEventFilter(this);
  move(50, 50);
  // The frame is not known yet, so only the bars are added. For example, a 22-pixel menu bar and a
  // 20-pixel status bar give resize(951, 576).
  resize(kInitialOuterSize + chromeExtent());
  // Exactly as the user left it, on a screen that is there.
  restored_ = restoreGeometry(rememberedWindowGeometry().geometry);
}

MainWindow::~MainWindow() = default;

void MainWindow::stateChanged() { registry_->follow(bench_); }

void MainWindow::historyChanged() { registry_->follow(bench_); }

// The qualified name calls the free function, not this member, which would otherwise hide it.
void MainWindow::settleJobs() { ::bazi::ui::settleJobs(bench_, *delivery_); }

void MainWindow::wireGrid(QTableView& grid, ChartTableModel& model) {
  setUpChartGrid(grid, model);
  sortOnTitleClicks(grid, model);
  copyRowsOnCopyKey(grid, model);
  // Enter and double-click both activate a row.
  connect(&grid, &QAbstractItemView::activated, this, [this, &model](const QModelIndex& index) {
    // A record number of 0 opens nothing.
    if (const size_t number = model.recordNumber(index.row()); number != 0) {
      commands_->openChartView(number);
    }
  });
}

// Before the window is framed the frame adds nothing.
QSize MainWindow::frameExtent() const { return frameGeometry().size() - geometry().size(); }

// The menu bar and the status bar, which the layout stacks around the client area.
QSize MainWindow::chromeExtent() const {
  // Only the heights count, since both bars lie across the full width.
  const int bars = menuWidget()->sizeHint().height() + statusBar()->sizeHint().height();
  return {0, bars};
}

QSize MainWindow::outerSize() const { return client_->size() + frameExtent(); }

// The frame is taken off and the bars are added back. With a 2×30 frame and 42 pixels of bars, an
// outer size of 951×534 becomes resize(949, 546).
void MainWindow::resizeOuter(QSize outer) { resize(outer - frameExtent() + chromeExtent()); }

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The frame is known once the window is shown: the first size is an outer one.
  if (!shown_ && !restored_) resizeOuter(kInitialOuterSize);
  // Before the window manager frames the window, its frame of the last run
  // stands in. (A first start takes the layout's place and size.)
  if (!shown_ && restored_) {
    keepOnScreen(*this, rememberedWindowGeometry().frame);
    awaitingFrame_ = true;
  }
  // Later shows, such as after a minimize, leave the size and place alone.
  shown_ = true;
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // The window manager may report the frame with either a move or a resize, so both events try the
  // fit.
  fitOnceFramed();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  fitOnceFramed();
}

// The frame the window manager gives may differ from the last run's (another
// theme, a slow manager that placed the window before framing it): once it is
// known, the window is fitted again, once.
void MainWindow::fitOnceFramed() {
  // A null extent means no frame has come yet, so the fit waits for the next event.
  if (!awaitingFrame_ || frameExtent().isNull()) return;
  // The flag is cleared before fitting, because keepOnScreen may move the window and start this
  // path again.
  awaitingFrame_ = false;
  keepOnScreen(*this, frameMarginsOf(*this));
}

// The rule follows the client area, wherever the bars around it leave it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    // The saved layout is scaled from its initial outer size to the current one.
    applyGeometry(parts_, resized(geometryOf(parts_), outerSize()));
    parts_.count->refit();  // its room below changed
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  commands_->closeAboutWindows();
  pages_.close();
  chartViews_.closeAll();
  // This is saved after the side windows are closed and before the accept, while the window still
  // has its frame.
  rememberWindowGeometry({saveGeometry(), frameMarginsOf(*this)});
  commands_->rememberLastFiles();
  recordsWidths_->save();
  resultsWidths_->save();
  event->accept();
}

}  // namespace bazi::ui
