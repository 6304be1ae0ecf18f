#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include "app/about_window.h"
#include "app/command_buttons.h"
#include "app/dialog_places.h"
#include "app/menu_bar.h"
#include "app/note_texts.h"
#include "app/tab_canvas.h"
#include "app/window_settings.h"
#include "collection/collection_commands.h"
#include "collection/collection_keeper.h"
#include "conditions/condition_sets.h"
#include "conditions/info_suggestions.h"
#include "conditions/live_count.h"
#include "conditions/panel_binding.h"
#include "conditions/panel_layout.h"
#include "conditions/relations_page.h"
#include "conditions/timing_page.h"
#include "grids/find_bar.h"
#include "grids/result_export.h"
#include "grids/row_copy.h"
#include "ports/command_ports.h"
#include "ports/qt_text.h"
#include "query/query_run.h"
#include "records/labels.h"
#include "stats/stats_page.h"
#include "widgets/compact_tabs.h"
#include "widgets/lined_label.h"
#include "widgets/whole_text_label.h"
#include "widgets/widget_factory.h"
#include "workspace/last_files.h"
#include "workspace/load_command.h"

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

// Chinese characters two Latin characters wide, so the blanks of 标签159 line
// its columns up.
QFont alignedFont(QFont font) {
  font.setFamilies({QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("NSimSun"),
                    QStringLiteral("SimSun")});
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(12);
  return font;
}

LinedLabel* placeNote(QWidget& parent, const char* name, const QString& text, QRect geometry) {
  return placeLinedLabel(parent, QString::fromUtf8(name), text, geometry);
}

// Marks a command as running for as long as it lives.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

// The most texts of the records a combo offers.
constexpr size_t kMostValuesOffered = 60;
constexpr int kInfoPage = 5;    // "条件5—信息"
constexpr int kTimingPage = 7;  // "条件7—运程"
// The load of the files a collection was loaded from, again.
class SameFiles : public FileChooser {
 public:
  explicit SameFiles(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  std::vector<std::string> chooseFiles(std::string_view, const std::string&) override {
    return paths_;
  }

 private:
  std::vector<std::string> paths_;
};

QTableView* placeGrid(QWidget& page, const char* name, ChartTableModel& model) {
  auto* grid = new QTableView(&page);
  grid->setObjectName(QString::fromUtf8(name));
  grid->setGeometry(6, 27, 763, 430);
  setUpChartGrid(*grid, model);
  return grid;
}

}  // namespace

MainWindow::MainWindow(ChartAnalysis& analysis, PillarCalculator& calculator, ShellPorts ports)
    : analysis_(analysis),
      calculator_(calculator),
      ports_(ports),
      pages_(ports.folder.programFolder(), ports.browser),
      recordsModel_(workspace_.records),
      resultsModel_(workspace_.results) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(caption());
  setFont(windowFont(font()));
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("客户区"));
  setCentralWidget(client_);
  buildLayout();
  menus_ = new MenuBar(*this);
  setMenuBar(menus_);
  for (QComboBox* field : infoFields_) menus_->letCommandKeysThrough(*field);
  keepCollection();
  offerReopening();
  statusBar()->setSizeGripEnabled(true);
  client_->installEventFilter(this);
  move(50, 50);
  resize(kInitialOuterSize + chromeExtent());
  // Exactly as the user left it, on a screen that is there.
  restored_ = restoreGeometry(rememberedWindowGeometry().geometry);
}

// The statistics job reads the tables, which go before the pages do.
MainWindow::~MainWindow() {
  statsPage_->stop();
  liveCount_->pause();
}

void MainWindow::buildLayout() {
  QWidget& client = *client_;
  QPushButton* load = placeButton(client, QStringLiteral("按钮_载入数据库"),
                                  QStringLiteral("载入数据库"), {11, 8, 110, 32});
  QPushButton* about =
      placeButton(client, QStringLiteral("按钮1"), QStringLiteral("软件说明"), {126, 9, 32, 32});
  tree_ = new QTreeWidget(&client);
  tree_->setObjectName(QStringLiteral("树型框1"));
  tree_->setGeometry(8, 46, 150, 395);
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(false);
  status_ = placeLabel(client, QStringLiteral("标签18"), QString(), {8, 447, 120, 20});
  count_ = placeWholeTextLabel(client, QStringLiteral("标签19"), {38, 474, 120, 20}, 0);
  buildTabs();
  // Created after the tab control, so it stands over its lower edge.
  note_ = placeLabel(client, QStringLiteral("标签157"), notes::conditionsAreJoined(),
                     {174, 470, 752, 20});

  connect(load, &QPushButton::clicked, this, &MainWindow::loadDatabases);
  connect(about, &QPushButton::clicked, this, &MainWindow::openAboutWindow);
}

void MainWindow::buildTabs() {
  tabs_ = new QTabWidget(client_);
  tabs_->setObjectName(QStringLiteral("高级选择夹1"));
  tabs_->setGeometry(164, 8, 776, 490);
  makeTabsCompact(*tabs_);

  TabCanvas* records = TabCanvas::addPage(*tabs_, QStringLiteral("八字记录"));
  // In a window smaller than their drawing, the condition pages scroll.
  TabCanvas* elements = TabCanvas::addScrollingPage(*tabs_, QStringLiteral("条件1—五行"));
  TabCanvas* stems = TabCanvas::addScrollingPage(*tabs_, QStringLiteral("条件2—干支"));
  TabCanvas* tenGods = TabCanvas::addScrollingPage(*tabs_, QStringLiteral("条件3—十神"));
  TabCanvas* shensha = TabCanvas::addScrollingPage(*tabs_, QStringLiteral("条件4—神煞"));
  TabCanvas* info = TabCanvas::addScrollingPage(*tabs_, QStringLiteral("条件5—信息"));
  TabCanvas* results = TabCanvas::addPage(*tabs_, QStringLiteral("查询结果"));
  statsPage_ = new StatsPage(*TabCanvas::addPage(*tabs_, QStringLiteral("统计")), *tabs_);
  statsPage_->setExportPathChooser([this] { return chooseStatisticsPath(); });
  statsPage_->setVersusOpener([this](ConditionPanel& panel, QString& name) {
    QString path;
    if (!openConditionSet(panel, *dialogs_, ports_.messages, conditionsFolder(ports_.folder),
                          conditionNames(), &path)) {
      return false;
    }
    name = QFileInfo(path).fileName();
    return true;
  });
  connect(statsPage_, &StatsPage::exported, this,
          [this](const QString& csvPath, const QString& picturePath) {
            statusBar()->showMessage(
                QStringLiteral("统计已导出到 %1 和 %2")
                    .arg(QDir::toNativeSeparators(csvPath), QDir::toNativeSeparators(picturePath)));
          });

  recordsGrid_ = placeGrid(*records, "高级表格_记录", recordsModel_);
  resultsGrid_ = placeGrid(*results, "高级表格_结果", resultsModel_);
  wireGrid(*recordsGrid_, recordsModel_);
  wireGrid(*resultsGrid_, resultsModel_);
  recordsWidths_ = new DraggedColumnWidths(*recordsGrid_, QStringLiteral("records"));
  resultsWidths_ = new DraggedColumnWidths(*resultsGrid_, QStringLiteral("results"));

  PanelControls controls = buildConditionPanel({*elements, *stems, *tenGods, *shensha, *info});
  QWidget& relationsLiveCount =
      addRelationsPage(*tabs_, tabs_->indexOf(results->parentWidget()), controls);
  QWidget& timingLiveCount =
      addTimingPage(*tabs_, tabs_->indexOf(results->parentWidget()), controls);
  placeNote(*elements, "标签158", notes::howToRead(), {472, 203, 288, 136});
  placeNote(*elements, "标签159", notes::settingExamples(), {10, 344, 734, 89})
      ->setFont(alignedFont(font()));
  placeNote(*elements, "标签160", notes::conflictExamples(), {10, 431, 632, 20});
  QPushButton* query = placeButton(*tenGods, QStringLiteral("按钮_查询"), QStringLiteral("查询"),
                                   {546, 368, 176, 80});
  connect(query, &QPushButton::clicked, this, &MainWindow::runQueryCommand);
  wireFileCommands(*tenGods);
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { offerValuesFoundWhenSeen(); });

  infoFields_ = controls.info;
  panelControls_ = controls;
  liveCount_ = new LiveCountLabels(
      workspace_, panel_, calculator_, controls, *tabs_,
      {elements, stems, tenGods, shensha, info, &relationsLiveCount, &timingLiveCount}, this);
  liveCount_->spillInto(*statusBar());
  binding_ = new PanelBinding(panel_, std::move(controls), this);
  binding_->showModel();
  connect(liveCount_, &LiveCountLabels::conditionsChanged, this, &MainWindow::showLabels);
}

void MainWindow::keepCollection() {
  keeper_ = new CollectionKeeper(
      {workspace_, recordsModel_, *liveCount_, *statsPage_, *tree_, calculator_, ports_.editor,
       ports_.messages, [this]() -> UserQuestions& { return *questions_; },
       [this] { showLabels(); }, [this] { reloadDatabases(); }},
      this);
  findBar_ = new FindBar(*menus_, *tabs_, *recordsGrid_, recordsModel_, workspace_.records);
  collectionCommands_ = new CollectionCommands(*this, *menus_);
  collectionCommands_->offerOn(*recordsGrid_);
  collectionCommands_->offerOn(*resultsGrid_);
  connect(tabs_, &QTabWidget::currentChanged, collectionCommands_,
          &CollectionCommands::followCurrent);
  chartViews_.setActions(collectionCommands_);
}

void MainWindow::loadDatabases() { loadWith(ports_.chooser); }

void MainWindow::reloadDatabases() {
  std::vector<std::string> paths;
  for (const CollectionFile& file : workspace_.collection.files()) paths.push_back(file.path);
  SameFiles same(std::move(paths));
  loadWith(same);
}

// A check in 文件: whether a start loads the files of the last run again.
void MainWindow::offerReopening() {
  QMenu& file = menus_->menu(Menu::File);
  QAction* quit = findChild<QAction*>(QStringLiteral("命令_退出"));
  auto* reopen = new QAction(QStringLiteral("启动时载入上次的命例库"), &file);
  reopen->setObjectName(QStringLiteral("命令_启动时载入上次的命例库"));
  reopen->setCheckable(true);
  reopen->setChecked(reopensLastFiles());
  connect(reopen, &QAction::toggled, this, [](bool on) { setReopensLastFiles(on); });
  file.insertAction(quit, reopen);
  file.insertSeparator(quit);
}

void MainWindow::reopenLastFiles() {
  if (!reopensLastFiles()) return;
  std::vector<std::string> kept;
  for (const QString& path : rememberedFiles()) kept.push_back(toNativePath(path));
  const FilesToReopen files = filesToReopen(
      kept, [](const std::string& path) { return QFileInfo(fromNativePath(path)).isFile(); });
  if (!files.present.empty()) {
    SameFiles same(files.present);
    loadWith(same);
  }
  if (files.missing.empty()) return;
  QStringList names;
  for (const std::string& path : files.missing) names.append(fromNativePath(path));
  statusBar()->showMessage(QStringLiteral("上次的命例库已不在原处，没有载入：") +
                           names.join(QStringLiteral("、")));
}

void MainWindow::loadWith(FileChooser& chooser) {
  if (busy_) return;
  const BusyScope busy(busy_);
  const LiveCountPause paused(*liveCount_);
  statsPage_->reset();
  HeldMessages held;
  {
    TreeFileList files(*tree_);
    UnreadFilesWarning warnings(held);
    LoadProgressDialog progress(*this, progressDelay_);
    LoadPorts ports{ports_.folder, chooser, ports_.reader, files, warnings, &progress};
    recordsModel_.beginRefill();
    loadChartDatabases(workspace_, ports);
    recordsModel_.endRefill();
  }
  // The steps before the load changed records that are no longer shown.
  keeper_->forgetHistory();
  recordsWidths_->applyAfterFill(workspace_.records);
  valuesOffered_ = false;
  offerValuesFoundWhenSeen();
  showLabels();
  held.passOn(ports_.messages);
}

// Counting them takes a third of a second over a million charts, so it waits
// until the page with the combos is shown.
void MainWindow::offerValuesFoundWhenSeen() {
  const int page = tabs_->currentIndex();
  if (valuesOffered_ || (page != kInfoPage && page != kTimingPage)) return;
  valuesOffered_ = true;
  offerValuesFound();
}

// The 学历, 职业 and 事件 the loaded records hold, after each combo's list.
void MainWindow::offerValuesFound() {
  const auto found = [this](InfoField field) {
    return valuesFound(workspace_.records, field, kMostValuesOffered);
  };
  binding_->offerValues(InfoField::Education, found(InfoField::Education));
  const std::vector<std::string> occupations = found(InfoField::Occupation1);
  for (InfoField field : {InfoField::Occupation1, InfoField::Occupation2, InfoField::Occupation3}) {
    binding_->offerValues(field, occupations);
  }
  const std::vector<std::string> events = found(InfoField::Event1);
  for (InfoField field : {InfoField::Event1, InfoField::Event2, InfoField::Event3,
                          InfoField::Event4, InfoField::Event5}) {
    binding_->offerValues(field, events);
  }
  binding_->offerEventWords(eventWordsFound(workspace_.records, kMostValuesOffered));
}

void MainWindow::runBusy(const std::function<void()>& command) {
  if (busy_) return;
  const BusyScope busy(busy_);
  command();
}

void MainWindow::runQueryCommand() {
  if (busy_) return;
  const BusyScope busy(busy_);
  const LiveCountPause paused(*liveCount_);
  statsPage_->stop();
  HeldMessages held;
  {
    QueryProgressDialog progress(*this, progressDelay_);
    QueryPorts ports{held, *this, &progress};
    resultsModel_.beginRefill();
    runQuery(workspace_, panel_, calculator_, ports);
    resultsModel_.endRefill();
  }
  resultsWidths_->applyAfterFill(workspace_.results);
  if (workspace_.statusLabel == labels::kQueryDone) queriedPanel_ = panel_;
  showLabels();
  if (workspace_.statusLabel == labels::kQueryDone) {
    statsPage_->startAfterQuery(workspace_, panel_, calculator_);
  }
  held.passOn(ports_.messages);
}

void MainWindow::openAboutWindow() {
  if (busy_) return;
  std::erase_if(aboutWindows_, [](const QPointer<AboutWindow>& closed) { return closed.isNull(); });
  auto* about = new AboutWindow(pages_);
  aboutWindows_.emplace_back(about);
  about->show();
}

void MainWindow::wireGrid(QTableView& grid, ChartTableModel& model) {
  sortOnTitleClicks(grid, model);
  copyRowsOnCopyKey(grid, model);
  // Enter and double-click both activate a row.
  connect(&grid, &QAbstractItemView::activated, this,
          [this, &model](const QModelIndex& index) { openChartView(model, index.row()); });
}

void MainWindow::wireFileCommands(QWidget& tenGodsPage) {
  const FileCommandButtons buttons = placeFileCommandButtons(tenGodsPage);
  connect(buttons.openConditions, &QPushButton::clicked, this, &MainWindow::openConditions);
  connect(buttons.saveConditions, &QPushButton::clicked, this, &MainWindow::saveConditions);
  connect(buttons.exportResults, &QPushButton::clicked, this, &MainWindow::exportResults);
}

void MainWindow::saveConditions() {
  if (busy_) return;
  const QString path = saveConditionSet(panel_, *dialogs_, ports_.messages,
                                        conditionsFolder(ports_.folder), conditionNames());
  if (!path.isEmpty()) {
    statusBar()->showMessage(QStringLiteral("条件已保存到 %1").arg(QDir::toNativeSeparators(path)));
  }
}

void MainWindow::openConditions() {
  if (busy_) return;
  if (openConditionSet(panel_, *dialogs_, ports_.messages, conditionsFolder(ports_.folder),
                       conditionNames())) {
    binding_->showModel();
    liveCount_->recount();
  }
}

void MainWindow::exportResults() {
  if (busy_) return;
  const QString path = ::bazi::ui::exportResults(workspace_.results, *dialogs_, ports_.messages);
  if (!path.isEmpty()) {
    statusBar()->showMessage(QStringLiteral("已导出 %1 条命例到 %2")
                                 .arg(workspace_.results.recordCount())
                                 .arg(QDir::toNativeSeparators(path)));
  }
}

void MainWindow::exportStatistics() {
  if (busy_) return;
  statsPage_->exportChosen();
}

QString MainWindow::chooseStatisticsPath() {
  QString path = dialogs_->saveFileName(
      QStringLiteral("导出统计"),
      dialogStart(FileKind::StatsCsv, timedName(QStringLiteral("统计"), QStringLiteral("csv"))),
      QStringLiteral("CSV 表格 (*.csv)"), QStringLiteral("csv"));
  rememberDialogChoice(FileKind::StatsCsv, path);
  return path;
}

void MainWindow::clearConditions() {
  if (busy_) return;
  panel_ = ConditionPanel{};
  binding_->showModel();
  liveCount_->recount();
}

void MainWindow::openUserGuide() { pages_.open(pages::kUserGuide); }

void MainWindow::openCurrentChartView() {
  const bool ofRecords = tabs_->currentWidget()->isAncestorOf(recordsGrid_);
  if (!ofRecords && !tabs_->currentWidget()->isAncestorOf(resultsGrid_)) return;
  const QTableView& grid = ofRecords ? *recordsGrid_ : *resultsGrid_;
  if (grid.currentIndex().isValid()) {
    openChartView(ofRecords ? recordsModel_ : resultsModel_, grid.currentIndex().row());
  }
}

std::optional<ShownRecord> MainWindow::currentRecord() const {
  const bool ofRecords = tabs_->currentWidget()->isAncestorOf(recordsGrid_);
  if (!ofRecords && !tabs_->currentWidget()->isAncestorOf(resultsGrid_)) return std::nullopt;
  const QTableView& grid = ofRecords ? *recordsGrid_ : *resultsGrid_;
  if (!grid.currentIndex().isValid()) return std::nullopt;
  return shownRecord(ofRecords ? recordsModel_ : resultsModel_, grid.currentIndex().row());
}

// A match shares its stored record with the records table until an edit
// replaces it there; then it has no place in the collection any more.
std::optional<ShownRecord> MainWindow::shownRecord(const ChartTableModel& model,
                                                   int viewRow) const {
  const size_t number = model.recordNumber(viewRow);
  if (number == 0) return std::nullopt;
  const RecordTable& records = workspace_.records;
  const bool ofRecords = &model == &recordsModel_;
  const RecordView view = (ofRecords ? records : workspace_.results).recordAt(number);
  ShownRecord shown{view.toRecord(), std::nullopt, nullptr};
  size_t inRecords = ofRecords ? number : 0;
  for (size_t i = 1; inRecords == 0 && i <= records.recordCount(); ++i) {
    if (records.recordAt(i).block() == view.block()) inRecords = i;
  }
  if (inRecords == 0) return shown;
  shown.entry = workspace_.index.entryOf(records, inRecords);
  const RecordOrigin& origin = workspace_.collection.originOf(inRecords);
  if (origin.row != 0 && workspace_.collection.standing(origin.file) == FileStanding::Writable) {
    shown.origin = origin;
  }
  return shown;
}

ChartSheet MainWindow::chartSheet(const ChartRecord& record, const IndexedChart* entry) {
  return chartViews_.sheet(record, entry, analysis_, calculator_, panel_.yinYangSwap);
}

QString MainWindow::recordsFolderPath() const {
  return fromNativePath(recordsFolder(ports_.folder.recordsHome()));
}

void MainWindow::openChartView(const ChartTableModel& model, int viewRow) {
  if (busy_) return;
  const std::optional<ShownRecord> shown = shownRecord(model, viewRow);
  if (!shown) return;
  chartViews_.open(shown->record, shown->entry, analysis_, calculator_, panel_.yinYangSwap,
                   shown->origin);
}

void MainWindow::switchToTab(int index) { tabs_->setCurrentIndex(index); }

ConditionNames MainWindow::conditionNames() const { return {*tabs_, panelControls_}; }

bool MainWindow::resultsStale() const {
  return workspace_.statusLabel == labels::kQueryDone && queriedPanel_ &&
         !(*queriedPanel_ == panel_);
}

// Results of conditions since changed say so, on their page and under the count.
void MainWindow::showLabels() {
  status_->setText(toQString(workspace_.statusLabel));
  const bool stale = resultsStale();
  const QString count = toQString(workspace_.countLabel);
  count_->showWholeText(stale ? count + QStringLiteral("  （条件已改）") : count);
  if (stale) {
    count_->setToolTip(QStringLiteral("查询结果是改动条件之前的；按 F5 按现在的条件重新查询。"));
  }
  tabs_->setTabText(kResultsTab,
                    stale ? QStringLiteral("查询结果（条件已改）") : QStringLiteral("查询结果"));
}

// Before the window is framed the frame adds nothing.
QSize MainWindow::frameExtent() const { return frameGeometry().size() - geometry().size(); }

// The menu bar and the status bar, which the layout stacks around the client area.
QSize MainWindow::chromeExtent() const {
  const int bars = menuWidget()->sizeHint().height() + statusBar()->sizeHint().height();
  return {0, bars};
}

QSize MainWindow::outerSize() const { return client_->size() + frameExtent(); }

void MainWindow::resizeOuter(QSize outer) { resize(outer - frameExtent() + chromeExtent()); }

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The frame is known once the window is shown: the first size is an outer one.
  if (!shown_ && !restored_) resizeOuter(kInitialOuterSize);
  // Before the window manager frames the window, its frame of the last run
  // stands in. (A first start takes the layout's place and size.)
  if (!shown_ && restored_) keepOnScreen(rememberedWindowGeometry().frame);
  shown_ = true;
}

void MainWindow::keepOnScreen(QMargins frame) {
  const QScreen* shownOn = screen();
  if (shownOn == nullptr || isMaximized() || isFullScreen()) return;
  const QRect framed = geometry().marginsAdded(frame);
  const QRect fitted = fittedInto(framed, shownOn->availableGeometry());
  if (fitted != framed) setGeometry(fitted.marginsRemoved(frame));
}

QMargins MainWindow::frameMargins() const {
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

MainGeometry MainWindow::currentGeometry() const {
  return {tree_->geometry(),        tabs_->geometry(), recordsGrid_->geometry(),
          resultsGrid_->geometry(), note_->geometry(), status_->geometry(),
          count_->geometry()};
}

void MainWindow::applyGeometry(const MainGeometry& g) {
  tree_->setGeometry(g.tree);
  tabs_->setGeometry(g.tabs);
  recordsGrid_->setGeometry(g.recordsGrid);
  resultsGrid_->setGeometry(g.resultsGrid);
  note_->setGeometry(g.note);
  status_->setGeometry(g.status);
  count_->setGeometry(g.count);
}

// The rule follows the client area, wherever the bars around it leave it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    applyGeometry(resized(currentGeometry(), outerSize()));
    count_->refit();  // its room below changed
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::rememberBetweenRuns() {
  rememberWindowGeometry({saveGeometry(), frameMargins()});
  QStringList files;
  for (const std::string& path : filesToKeep(workspace_.collection)) {
    files.append(fromNativePath(path));
  }
  rememberFiles(files);
  recordsWidths_->save();
  resultsWidths_->save();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  for (const QPointer<AboutWindow>& about : aboutWindows_) {
    if (about) about->close();
  }
  aboutWindows_.clear();
  pages_.close();
  chartViews_.closeAll();
  rememberBetweenRuns();
  event->accept();
}

}  // namespace bazi::ui
