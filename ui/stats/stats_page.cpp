/*
 * Implements the statistics page. It turns the user's choices (baseline, half, strata, control
 * groups, seed, conditions to compare against) into StatisticsChoices for the workbench, and
 * rebuilds the table, charts, notes and log count from the workbench's state each time
 * statisticsChanged is called. Features checked in the table are kept in marked_ by name across
 * rebuilds and feed the 验证 and 稳健性重跑 follow-ups. It also exports the table as CSV together with
 * PNG pictures. Its geometry is set from the tab widget's size through an event filter, not by a
 * layout.
 */
#include "stats/stats_page.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "ports/qt_delivery.h"
#include "ports/qt_text.h"
#include "stats/distribution_charts.h"
#include "stats/event_stats_panel.h"
#include "stats/finding_checks.h"
#include "stats/stats_cells.h"
#include "stats/stats_chart.h"
#include "stats/stats_csv.h"
#include "stats/stats_log_dialog.h"

namespace bazi::ui {
namespace {

constexpr int kLeastEventsHeight = 110;

QString noQueryText() {
  return QStringLiteral(
      "尚未查询。查询之后，这里列出符合条件的命例有哪些特征比全部命例中多见或少见：各特征在"
      "两者中的占比、提升和显著性（p、q），并把 q 最小的特征画成图。");
}

// Where the results grid stands on its page, by the window's resize rule.
QRect gridRectFor(QSize tabs) { return {6, 27, tabs.width() - 11, tabs.height() - 52}; }

// Forced features split into those every match has (k nonzero, named) and those none has (k zero,
// only counted). For example, features A and B with k > 0 and three with k == 0 give "…符合命例都有
// A、B；因而都没有的 3 个特征". When only absent ones exist, the semicolon is left out.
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

// Zero-pads each field, e.g. year 987, month 3, day 5 gives "0987-03-05".
QString dateText(const calendar::CivilDate& date) {
  return QStringLiteral("%1-%2-%3")
      .arg(date.year, 4, 10, QLatin1Char('0'))
      .arg(date.month, 2, 10, QLatin1Char('0'))
      .arg(date.day, 2, 10, QLatin1Char('0'));
}

// The label is parented to the buddy's parent, so the buddy must already have one. setBuddy lets
// the label pass focus to the control.
QLabel* labelFor(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, buddy->parentWidget());
  label->setBuddy(buddy);
  return label;
}

// A note under the table, shown when there is something to say.
QLabel* hiddenNote(const QString& objectName, QWidget* parent) {
  auto* note = new QLabel(parent);
  note->setObjectName(objectName);
  note->setWordWrap(true);
  note->hide();
  return note;
}

constexpr int kProgressSteps = 1000;  // as the workbench counts them

// The feature's name (UTF-16) on its cell, for the checks.
const int kFeatureRole = Qt::UserRole + 2;

// Any caution other than FewCharts gets the expected-count tip.
QString cautionTip(Caution caution) {
  return caution == Caution::FewCharts
             ? QStringLiteral("符合命例不到 30 个：区间很宽，不可当真")
             : QStringLiteral("预计有此特征的符合命例不到 5 个：区间很宽，不可当真");
}

}  // namespace

// Builds every control, wires each choice so that changing it reruns the statistics, registers
// logFile_ as the workbench's log, and finally sends the initial choices and draws an empty table.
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
  baseline_ = new QComboBox(this);
  baseline_->setObjectName(QStringLiteral("组合框_统计基准"));
  baseline_->addItems({QStringLiteral("本库其余"), QStringLiteral("历法期望"),
                       QStringLiteral("随机对照组"), QStringLiteral("全部")});
  // The combo's item order must match the StatsBaseline values, because currentIndex is cast
  // straight to StatsBaseline in chosenChoices and in choicesChanged.
  baseline_->setCurrentIndex(static_cast<int>(StatsBaseline::Calendar));
  baseline_->setToolTip(QStringLiteral(
      "符合命例除了与本库其余命例比较，还与什么比较：历法期望（出生只随历法时应有的占比）、"
      "随机对照组（由符合者的年、月日、时间重新组合的出生），或两者"));
  half_ = new QComboBox(this);
  half_->setObjectName(QStringLiteral("组合框_统计半库"));
  // The item order must match StatsHalf (Exploration, Validation, Whole), since chosenChoices
  // casts the index.
  half_->addItems({QStringLiteral("探索"), QStringLiteral("验证"), QStringLiteral("全部")});
  half_->setToolTip(QStringLiteral(
      "每个命例按姓名、阳历生日和八字固定地分入探索或验证半库。先在探索半库里找特征，"
      "再到没看过的验证半库里验证；全部：不分半库，整个命例库"));
  strata_ = new QComboBox(this);
  strata_->setObjectName(QStringLiteral("组合框_分层"));
  addStrataItems(*strata_);
  strata_->setToolTip(
      QStringLiteral("按出生资料的资料来源、时间精度（未注明的命例另成“不详”一层）或记录的一栏分层"
                     "：每层的符合命例只与同层的命例比较，各层合成一个 Mantel–Haenszel "
                     "比值比，附 95% 区间和 Breslow–Day 同质性检验（对比两组时不分层）"));
  strataNote_ = hiddenNote(QStringLiteral("分层说明"), this);
  logCount_ = new QLabel(this);
  logCount_->setObjectName(QStringLiteral("统计日志计数"));
  logCount_->setToolTip(
      QStringLiteral("本库（这几个命例库文件）的统计日志：窗口和命令行的每次统计都记在其中。"
                     "比较的特征越多，偶然显著的越多"));
  logWarning_ = new QLabel(this);
  logWarning_->setObjectName(QStringLiteral("统计日志警告"));
  logWarning_->setWordWrap(true);
  logWarning_->setStyleSheet(QStringLiteral("color: #b00000"));
  logWarning_->hide();
  logButton_ = new QPushButton(QStringLiteral("统计日志…"), this);
  logButton_->setObjectName(QStringLiteral("按钮_统计日志"));
  logButton_->setEnabled(false);
  firstN_ = new QSpinBox(this);
  firstN_->setObjectName(QStringLiteral("数字_前N"));
  // N ranges from 1 to 100 and defaults to 5; it is read only when 标记 q 最小的 is pressed.
  firstN_->setRange(1, 100);
  firstN_->setValue(5);
  markFirst_ = new QPushButton(QStringLiteral("标记 q 最小的"), this);
  markFirst_->setObjectName(QStringLiteral("按钮_标记前N"));
  markFirst_->setToolTip(QStringLiteral("只勾选表中 q 最小的前 N 个特征"));
  confirm_ = new QPushButton(QStringLiteral("验证"), this);
  confirm_->setObjectName(QStringLiteral("按钮_验证"));
  confirm_->setToolTip(
      QStringLiteral("以同样的条件在验证半库上检验勾选的特征（单侧，按探索所见的方向），"
                     "只在这些特征之间做 Benjamini–Hochberg 校正"));
  confirm_->setEnabled(false);
  rerun_ = new QPushButton(QStringLiteral("稳健性重跑"), this);
  rerun_->setObjectName(QStringLiteral("按钮_重跑"));
  rerun_->setToolTip(QStringLiteral(
      "勾选的特征在几种别的读法下重跑：子时另一规则、去掉近节气或时辰交界的出生、"
      "只要 AA 和 A 级资料、去掉三柱命例、有经度时用真太阳时。仍同方向且 q < 0.05 为稳"));
  rerun_->setEnabled(false);
  rerunNote_ = hiddenNote(QStringLiteral("重跑说明"), this);
  confirmNote_ = hiddenNote(QStringLiteral("验证说明"), this);
  controlGroups_ = new QSpinBox(this);
  controlGroups_->setObjectName(QStringLiteral("数字_对照组数"));
  controlGroups_->setRange(1, 10000);
  controlGroups_->setValue(200);
  // Without keyboard tracking, valueChanged fires only when the value is committed, so typing
  // "200" does not start a rerun for each of "2", "20" and "200".
  controlGroups_->setKeyboardTracking(false);
  seed_ = new QSpinBox(this);
  seed_->setObjectName(QStringLiteral("数字_种子"));
  // Negative seeds are excluded, so the cast to uint64_t in chosenChoices keeps the value
  // unchanged.
  seed_->setRange(0, INT_MAX);
  seed_->setValue(1);
  seed_->setKeyboardTracking(false);
  seed_->setToolTip(QStringLiteral("同一种子得同样的对照组"));
  versusButton_ = new QPushButton(QStringLiteral("对比条件…"), this);
  versusButton_->setObjectName(QStringLiteral("按钮_对比条件"));
  versusButton_->setToolTip(
      QStringLiteral("打开另一组条件：符合命例与那组条件的符合命例比较（两组都有的不计）"));
  versusName_ = new QLabel(this);
  versusName_->setObjectName(QStringLiteral("对比组"));
  versusClear_ = new QPushButton(QStringLiteral("不对比"), this);
  versusClear_->setObjectName(QStringLiteral("按钮_不对比"));
  versusClear_->hide();
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("统计进度"));
  progress_->setRange(0, kProgressSteps);
  progress_->hide();
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_->setObjectName(QStringLiteral("按钮_取消统计"));
  cancel_->hide();
  baselineNote_ = hiddenNote(QStringLiteral("基准说明"), this);
  forcedNote_ = hiddenNote(QStringLiteral("条件决定的特征"), this);

  // The model starts with the fixed columns only; fillTable resets the column count on each fill.
  model_ = new QStandardItemModel(0, kStatsColumnCount, this);
  for (int column = 0; column < kStatsColumnCount; ++column) {
    const StatsColumnTitle& title = kStatsColumnTitles[column];
    model_->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(title.title));
    model_->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(title.tip), Qt::ToolTipRole);
  }
  auto* sorted = new QSortFilterProxyModel(this);
  sorted->setSourceModel(model_);
  // The proxy sorts by the values statsSortValue stores in kStatsSortRole rather than by the
  // displayed text, so numeric columns sort by number.
  sorted->setSortRole(kStatsSortRole);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  table_ = new QTableView(splitter);
  table_->setObjectName(QStringLiteral("统计表"));
  table_->setModel(sorted);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setDefaultSectionSize(22);
  // The table opens sorted by q in ascending order.
  table_->horizontalHeader()->setSortIndicator(kQColumn, Qt::AscendingOrder);
  table_->setSortingEnabled(true);
  auto* charts = new QTabWidget(splitter);
  charts->setObjectName(QStringLiteral("统计图夹"));
  chartView_ = new FeatureChartView(charts);
  distributions_ = new DistributionCharts(charts);
  charts->addTab(chartView_, QStringLiteral("特征"));
  charts->addTab(distributions_, QStringLiteral("出生分布"));
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  // These sizes only fix a 2:3 ratio, which the splitter scales to its real width.
  splitter->setSizes({2000, 3000});

  auto* top = new QHBoxLayout;
  top->addWidget(note_, 1);
  top->addWidget(export_);
  auto* choices = new QHBoxLayout;
  choices->addWidget(labelFor(QStringLiteral("比较基准："), baseline_));
  choices->addWidget(baseline_);
  choices->addWidget(labelFor(QStringLiteral("对照组数："), controlGroups_));
  choices->addWidget(controlGroups_);
  choices->addWidget(labelFor(QStringLiteral("种子："), seed_));
  choices->addWidget(seed_);
  choices->addWidget(versusButton_);
  choices->addWidget(versusName_);
  choices->addWidget(versusClear_);
  choices->addStretch(1);
  choices->addWidget(progress_);
  choices->addWidget(cancel_);
  auto* study = new QHBoxLayout;
  study->addWidget(labelFor(QStringLiteral("半库："), half_));
  study->addWidget(half_);
  study->addWidget(labelFor(QStringLiteral("分层："), strata_));
  study->addWidget(strata_);
  study->addSpacing(12);
  study->addWidget(logCount_);
  study->addWidget(logButton_);
  study->addStretch(1);
  study->addWidget(markFirst_);
  study->addWidget(firstN_);
  study->addWidget(confirm_);
  study->addWidget(rerun_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addLayout(choices);
  layout->addLayout(study);
  layout->addWidget(logWarning_);
  layout->addWidget(confirmNote_);
  layout->addWidget(rerunNote_);
  layout->addWidget(strataNote_);
  layout->addWidget(baselineNote_);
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
  // The vertical split starts at 3:1, which the events panel's minimum height can override.
  upAndDown->setSizes({3000, 1000});
  layout->addWidget(upAndDown, 1);

  // With these defaults, exportChosen does nothing and 对比条件 leaves the comparison unchanged.
  chooseExportPath_ = [] { return QString(); };
  openVersus_ = [](ConditionPanel&, QString&) { return false; };
  connect(export_, &QPushButton::clicked, this, &StatsPage::exportChosen);
  connect(logButton_, &QPushButton::clicked, this, &StatsPage::showLog);
  connect(markFirst_, &QPushButton::clicked, this, [this] { markFirstByQ(firstN_->value()); });
  connect(confirm_, &QPushButton::clicked, this, [this] {
    // Marked features are passed in the set's sorted order, not in table order.
    bench_.confirmStatistics({marked_.begin(), marked_.end()});
  });
  connect(rerun_, &QPushButton::clicked, this, [this] {
    bench_.rerunStatistics({marked_.begin(), marked_.end()});
  });
  // itemChanged also fires when fillTable and markFirstByQ set check states; markChanged ignores
  // those through filling_.
  connect(model_, &QStandardItemModel::itemChanged, this, &StatsPage::markChanged);
  // Every run the workbench makes from now on is appended to the log through logFile_.
  bench_.setStatsLog(&logFile_);
  connect(cancel_, &QPushButton::clicked, this, [this] { bench_.stopStatistics(); });
  // The group count and seed apply only to baselines that use control groups, so they are enabled
  // only for those, and every baseline change reruns the statistics.
  const auto choicesChanged = [this] {
    const auto baseline = static_cast<StatsBaseline>(baseline_->currentIndex());
    const bool controls = baseline == StatsBaseline::Controls || baseline == StatsBaseline::All;
    controlGroups_->setEnabled(controls);
    seed_->setEnabled(controls);
    chooseAgain();
  };
  connect(baseline_, &QComboBox::currentIndexChanged, this, choicesChanged);
  connect(half_, &QComboBox::currentIndexChanged, this, [this] { chooseAgain(); });
  connect(strata_, &QComboBox::currentIndexChanged, this, [this] { chooseAgain(); });
  // A change to the group count or seed reruns the statistics only while these controls are
  // enabled, that is, while the baseline uses control groups.
  const auto controlsChanged = [this] {
    if (controlGroups_->isEnabled()) chooseAgain();
  };
  connect(controlGroups_, &QSpinBox::valueChanged, this, controlsChanged);
  connect(seed_, &QSpinBox::valueChanged, this, controlsChanged);
  connect(versusButton_, &QPushButton::clicked, this, [this] {
    ConditionPanel panel;
    QString name;
    if (openVersus_(panel, name)) setVersusConditions(std::move(panel), name);
  });
  connect(versusClear_, &QPushButton::clicked, this, [this] { setVersusConditions(std::nullopt); });
  // Starts disabled to match the default baseline (calendar), which uses no control groups.
  controlGroups_->setEnabled(false);
  seed_->setEnabled(false);
  // The page follows the tabs' resizes through eventFilter; followTabs sets the first geometry
  // now.
  tabs_.installEventFilter(this);
  followTabs();
  // The workbench gets the initial choices before anything is drawn, so the first query already
  // runs with them.
  bench_.setStatisticsChoices(chosenChoices());
  fillTable();
}

// For the baseline, "All" sets both calendar and controls, while index 0 (本库其余) sets neither,
// leaving only the comparison with the collection's other charts. Whole leaves half as
// StatisticsChoices default-constructs it.
StatisticsChoices StatsPage::chosenChoices() const {
  StatisticsChoices choices;
  const auto baseline = static_cast<StatsBaseline>(baseline_->currentIndex());
  choices.calendar = baseline == StatsBaseline::Calendar || baseline == StatsBaseline::All;
  choices.controls = baseline == StatsBaseline::Controls || baseline == StatsBaseline::All;
  choices.controlGroups = static_cast<unsigned>(controlGroups_->value());
  choices.seed = static_cast<uint64_t>(seed_->value());
  choices.versus = versus_;
  // Strata fields are filled from the combo index by chooseStrata.
  chooseStrata(strata_->currentIndex(), choices);
  switch (static_cast<StatsHalf>(half_->currentIndex())) {
    case StatsHalf::Exploration:
      choices.half = Half::Exploration;
      break;
    case StatsHalf::Validation:
      choices.half = Half::Validation;
      break;
    case StatsHalf::Whole:
      break;
  }
  return choices;
}

// The statistics of the last query run again with the choices as they stand.
void StatsPage::chooseAgain() { bench_.setStatisticsChoices(chosenChoices()); }

// Passing nullopt clears the name and hides 不对比. Either way the statistics run again with the new
// comparison.
void StatsPage::setVersusConditions(std::optional<ConditionPanel> panel, const QString& name) {
  versus_ = std::move(panel);
  versusName_->setText(versus_ ? QStringLiteral("对比组：") + name : QString());
  versusClear_->setVisible(versus_.has_value());
  chooseAgain();
}

void StatsPage::finishPending() { settleJobs(bench_, delivery_); }

// Called whenever the workbench's statistics or follow-ups change. The progress bar and 取消 stay
// visible while any of the three runs counts, though the bar shows only the main run's progress,
// capped at kProgressSteps.
void StatsPage::statisticsChanged() {
  const StatisticsShown& shown = bench_.statistics();
  const bool counting = shown.phase == StatisticsShown::Phase::Counting ||
                        bench_.confirmation().phase == FollowUp::Counting ||
                        bench_.sensitivity().phase == FollowUp::Counting;
  progress_->setValue(static_cast<int>(std::min<unsigned>(shown.progress, kProgressSteps)));
  progress_->setVisible(counting);
  cancel_->setVisible(counting);
  // While it counts, only the progress moves.
  if (counting && shownPhase_ == StatisticsShown::Phase::Counting) return;
  shownPhase_ = shown.phase;
  const bool done = shown.phase == StatisticsShown::Phase::Done;
  // Rows and reports are kept only for a finished run, so the table and charts empty while
  // counting, after a failure, or after cancelling.
  rows_ = done ? shown.rows : std::vector<FeatureStat>{};
  report_ = done ? shown.report : std::nullopt;
  strataReport_ = done ? shown.strata : std::nullopt;
  shownHalf_ = shown.half;
  // The order matters: fillTable reads strataReport_, and the follow-up notes read rows_ through
  // comparedRows, so they must come after the assignments above.
  showLogged(shown);
  fillTable();
  showConfirmation();
  showSensitivity();
  showStrata();
  const QString second = shown.versus ? QStringLiteral("对比组") : QStringLiteral("全部命例");
  distributions_->showDistributions(report_ ? report_->distributions : std::vector<Distribution>{},
                                    second);
  baselineNote_->setText(report_ ? baselineText() : QString());
  baselineNote_->setVisible(!baselineNote_->text().isEmpty());
  switch (shown.phase) {
    case StatisticsShown::Phase::None:
      note_->setText(noQueryText());
      break;
    case StatisticsShown::Phase::NoMatches:
      // The half is named only when the query itself had matches, because then the chosen half is
      // what left none to count.
      note_->setText(bench_.results() != nullptr && !bench_.results()->matches.empty()
                         ? halfText() + QStringLiteral("  没有符合条件的命例，无可统计。")
                         : QStringLiteral("没有符合条件的命例，无可统计。"));
      break;
    case StatisticsShown::Phase::Counting:
      note_->setText(QStringLiteral("统计中。。。"));
      break;
    case StatisticsShown::Phase::Failed:
      // The failure text is decoded with the local 8-bit encoding.
      note_->setText(QStringLiteral("统计失败：") + QString::fromLocal8Bit(shown.failure));
      break;
    case StatisticsShown::Phase::Cancelled:
      note_->setText(QStringLiteral("统计已取消。改动上面的选择或再查询一次，可重新统计。"));
      break;
    case StatisticsShown::Phase::Done:
      showDone(shown.versus);
      break;
  }
}

// An empty row list on a finished run means one side had no charts once charts in both groups were
// dropped. Otherwise n and N are read from the first row, so every row is taken to carry the same
// two counts.
void StatsPage::showDone(bool versus) {
  if (rows_.empty()) {
    note_->setText(QStringLiteral("两组都有的命例不计之后，有一组没有命例，无可比较。"));
    return;
  }
  const FeatureStat& any = rows_.front();
  const QString marks = QStringLiteral("  （q < 0.05 的特征：表中粗体，图中 *）");
  if (versus) {
    note_->setText(halfText() +
                   QStringLiteral("  符合条件：%1 个命例  对比组：%2 个命例  两组都有（不计）：%3  "
                                  "特征：%4")
                       .arg(any.n)
                       .arg(any.N)
                       .arg(report_->inBoth)
                       .arg(comparedRows().size()) +
                   marks);
    return;
  }
  // When a half was read, N counts that half; otherwise it counts the whole collection.
  note_->setText(halfText() +
                 (shownHalf_ ? QStringLiteral("  符合条件：%1 个命例  本半库：%2 个命例  特征：%3")
                             : QStringLiteral("  符合条件：%1 个命例  全部：%2 个命例  特征：%3"))
                     .arg(any.n)
                     .arg(any.N)
                     .arg(comparedRows().size()) +
                 marks);
}

// The log's count after the run shown, or why the run is not in it; the
// count stays as it was while the next run counts.
void StatsPage::showLogged(const StatisticsShown& shown) {
  // Only a cleared query wipes the count; a Counting, Failed or Cancelled run leaves the previous
  // count showing.
  if (shown.phase == StatisticsShown::Phase::None) {
    logged_.reset();
    logCount_->clear();
  }
  if (shown.phase != StatisticsShown::Phase::Done) return;
  logged_ = shown.logged;
  // logged_ follows the run even when it holds nothing, but the label is updated only when the run
  // was logged, so the label may still show an earlier count.
  if (shown.logged) logCount_->setText(statsLogCountText(*shown.logged));
  // A successful write clears any earlier warning.
  logWarning_->setText(shown.logFailure.empty()
                           ? QString()
                           : QStringLiteral("注意：这次统计没能记入统计日志（") +
                                 QString::fromStdString(shown.logFailure) +
                                 QStringLiteral("）。统计照常，但日志的次数少算了这一次。"));
  logWarning_->setVisible(!shown.logFailure.empty());
}

// These are the collection's files in collection order; this list selects which log file is read.
std::vector<std::string> StatsPage::databases() const {
  std::vector<std::string> paths;
  for (const CollectionFile& file : bench_.workspace().collection.files()) {
    paths.push_back(file.path);
  }
  return paths;
}

// A newly loaded collection shows what its log already holds.
void StatsPage::loadEnded() {
  // Without any files there is no log to show, so the button stays disabled.
  logButton_->setEnabled(!bench_.workspace().collection.files().empty());
  logCount_->clear();
  if (bench_.workspace().collection.files().empty()) return;
  try {
    const db::StatsLogTotals totals = db::totalsOf(statsLogOf(databases()));
    logCount_->setText(statsLogCountText({totals.runs, totals.features}));
  } catch (const std::exception&) {
    // No log to read yet, or none readable: the first run says why.
  }
}

// A read failure (no data folder, unreadable file) becomes a warning box, and no window is opened.
void StatsPage::showLog() {
  try {
    showStatsLog(*this, statsLogOf(databases()));
  } catch (const std::exception& e) {
    QMessageBox::warning(this, QStringLiteral("错误："),
                         QStringLiteral("无法读取统计日志：") + QString::fromStdString(e.what()));
  }
}

// Which charts the statistics shown read.
QString StatsPage::halfText() const {
  // An unset half means the run read the whole collection.
  if (!shownHalf_) return QStringLiteral("全部命例（不分半库）");
  return *shownHalf_ == Half::Exploration ? QStringLiteral("探索半库") : QStringLiteral("验证半库");
}

// What the baselines used, as the user checks it.
QString StatsPage::baselineText() const {
  // Builds one part per baseline: the calendar's date window and day-change rule (NextDayFrom23 is
  // shown as 23:00, any other rule as 子正), and the control groups' count, size, seed and donors. A
  // baseline that is off and has no recorded reason adds nothing, and an empty result hides the
  // note.
  QStringList parts;
  const StatsReport& report = *report_;
  if (report.calendar) {
    parts << QStringLiteral("历法期望：%1 至 %2，%3换日，每分钟同权")
                 .arg(dateText(report.calendar->window.first),
                      dateText(report.calendar->window.last),
                      report.calendar->ziHourDay == calendar::ZiHourDay::NextDayFrom23
                          ? QStringLiteral("23:00")
                          : QStringLiteral("子正"));
  } else if (report.calendarMissing == Missing::NoBirthDate) {
    parts << QStringLiteral("历法期望：没有可读的阳历生日，无从计算");
  }
  if (report.controls) {
    QString text =
        QStringLiteral("对照组：%1 组，每组 %2 个出生，种子 %3，取自 %4 个符合命例的出生")
            .arg(report.controls->groups)
            .arg(report.controlSize)
            .arg(report.controls->seed)
            .arg(report.donors);
    // Charts without a birth time are mentioned only when there are some.
    if (report.undated > 0)
      text += QStringLiteral("（%1 个没有出生时间的不计）").arg(report.undated);
    parts << text;
  } else if (report.controlsMissing == Missing::NoDonor) {
    parts << QStringLiteral("对照组：没有符合命例的阳历生日带时间，无从组成");
  }
  return parts.join(QStringLiteral("；"));
}

// Rebuilt from rows_ on every call, keeping rows_ order and dropping features the conditions
// force.
std::vector<FeatureStat> StatsPage::comparedRows() const {
  std::vector<FeatureStat> compared;
  for (const FeatureStat& stat : rows_) {
    if (!stat.forced) compared.push_back(stat);
  }
  return compared;
}

std::vector<FeatureStat> StatsPage::forcedRows() const {
  std::vector<FeatureStat> forced;
  for (const FeatureStat& stat : rows_) {
    if (stat.forced) forced.push_back(stat);
  }
  return forced;
}

// The chart shows the same rows as the table.
std::vector<FeatureStat> StatsPage::chartedRows() const { return comparedRows(); }

void StatsPage::fillTable() {
  // While filling_ is set, markChanged ignores the check states set below.
  filling_ = true;
  model_->removeRows(0, model_->rowCount());
  const bool confirmed = bench_.confirmation().phase == FollowUp::Done;
  const bool rerun = bench_.sensitivity().phase == FollowUp::Done;
  // Extra columns appear only for strata and for follow-ups that have finished, so resetting the
  // column count also drops the columns of earlier follow-ups.
  const QStringList added = checkColumnTitles(strataReport_.has_value(), confirmed, rerun);
  model_->setColumnCount(kStatsColumnCount + static_cast<int>(added.size()));
  for (int c = 0; c < added.size(); ++c) {
    model_->setHeaderData(kStatsColumnCount + c, Qt::Horizontal, added[c]);
  }
  for (const FeatureStat& stat : comparedRows()) {
    QList<QStandardItem*> items;
    for (int column = 0; column < kStatsColumnCount; ++column) {
      auto* item = new QStandardItem(statsCellText(stat, column));
      item->setData(statsSortValue(stat, column), kStatsSortRole);
      if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // A feature below kMarkedBelowQ is shown bold, the table's counterpart of the chart's *.
      if (column == kFeatureColumn && stat.q < kMarkedBelowQ) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      if (column == kFeatureColumn && stat.caution != Caution::None) {
        item->setToolTip(cautionTip(stat.caution));
      }
      if (column == kFeatureColumn) {
        // The name is stored as a QString and converted back with toGbk in markChanged and
        // markFirstByQ, because marked_ holds the std::string form.
        item->setData(toQString(stat.feature), kFeatureRole);
        item->setCheckable(true);
        // Check marks are restored from marked_, so a mark survives a rerun as long as the feature
        // appears again under the same name.
        item->setCheckState(marked_.count(stat.feature) ? Qt::Checked : Qt::Unchecked);
      }
      items << item;
    }
    // The extra cells are appended in the same order as the titles from checkColumnTitles: strata,
    // then confirmation, then reruns.
    if (strataReport_) addStrataCells(*strataReport_, stat, items);
    if (confirmed) addConfirmationCells(bench_.confirmation(), stat, items);
    if (rerun) addSensitivityCells(bench_.sensitivity().reruns, stat, items);
    model_->appendRow(items);
  }
  filling_ = false;
  table_->resizeColumnsToContents();
  const std::vector<FeatureStat> forced = forcedRows();
  forcedNote_->setVisible(!forced.empty());
  if (!forced.empty()) forcedNote_->setText(forcedText(forced));
  chartView_->showRows(chartedRows());
  // Export is enabled whenever there are rows, even if all of them are forced and the table is
  // empty.
  export_->setEnabled(!rows_.empty());
}

// Only a check toggled on the feature column by the user updates marked_, after which the two
// follow-up buttons are re-enabled or disabled to match.
void StatsPage::markChanged(QStandardItem* item) {
  if (filling_ || item->column() != kFeatureColumn) return;
  const std::string feature = toGbk(item->data(kFeatureRole).toString());
  if (item->checkState() == Qt::Checked) {
    marked_.insert(feature);
  } else {
    marked_.erase(feature);
  }
  showConfirmation();
  showSensitivity();
}

// Marks the count features with the smallest q, replacing any earlier marks. stable_sort keeps
// rows_ order among equal q. For example, a count of 5 with only 3 compared features marks all 3.
void StatsPage::markFirstByQ(int count) {
  std::vector<FeatureStat> compared = comparedRows();
  std::stable_sort(compared.begin(), compared.end(),
                   [](const FeatureStat& a, const FeatureStat& b) { return a.q < b.q; });
  marked_.clear();
  for (int i = 0; i < count && i < static_cast<int>(compared.size()); ++i) {
    marked_.insert(compared[i].feature);
  }
  // This loop goes over the source model's rows, so the proxy's sort order does not matter;
  // filling_ keeps each setCheckState from re-entering markChanged.
  filling_ = true;
  for (int r = 0; r < model_->rowCount(); ++r) {
    QStandardItem* item = model_->item(r, kFeatureColumn);
    item->setCheckState(marked_.count(toGbk(item->data(kFeatureRole).toString())) ? Qt::Checked
                                                                                  : Qt::Unchecked);
  }
  filling_ = false;
  showConfirmation();
  showSensitivity();
}

// The strata the statistics shown were split into, each with its matches
// among its charts.
void StatsPage::showStrata() {
  QString text;
  // Index 0 means no strata, and the note appears only once a run has finished.
  if (strata_->currentIndex() > 0 && bench_.statistics().phase == StatisticsShown::Phase::Done) {
    text = strataText(strata_->currentText(), strataReport_);
  }
  strataNote_->setText(text);
  strataNote_->setVisible(!text.isEmpty());
}

// What the reruns did, and whether 稳健性重跑 may be pressed now.
void StatsPage::showSensitivity() {
  const SensitivityShown& shown = bench_.sensitivity();
  // Rerunning needs a finished run with compared features, at least one mark, and no rerun already
  // counting.
  rerun_->setEnabled(bench_.statistics().phase == StatisticsShown::Phase::Done &&
                     !comparedRows().empty() && !marked_.empty() &&
                     shown.phase != FollowUp::Counting);
  showFollowUp(*rerunNote_, sensitivityText(shown), shown.phase, shown.logged);
}

// A follow-up run's note under the table, and the log's count once the run
// is written to it.
void StatsPage::showFollowUp(QLabel& note, const QString& text, FollowUp phase,
                             const std::optional<StatsLogCount>& logged) {
  // A finished follow-up that was logged replaces the log count, since it adds to the same log.
  if (phase == FollowUp::Done && logged) {
    logged_ = logged;
    logCount_->setText(statsLogCountText(*logged));
  }
  note.setText(text);
  note.setVisible(!text.isEmpty());
}

// What the validation said, and whether 验证 may be pressed now.
void StatsPage::showConfirmation() {
  const StatisticsShown& shown = bench_.statistics();
  const ConfirmationShown& confirmation = bench_.confirmation();
  // Validation is offered only after a finished exploration run with no comparison group and at
  // least one compared feature.
  const bool exploration = shown.phase == StatisticsShown::Phase::Done && !shown.versus &&
                           shown.half == Half::Exploration && !comparedRows().empty();
  confirm_->setEnabled(exploration && !marked_.empty() && confirmation.phase != FollowUp::Counting);
  // The tooltip changes to say what must come first when validation is not yet possible.
  confirm_->setToolTip(exploration
                           ? QStringLiteral("以同样的条件在验证半库上检验勾选的特征（单侧，"
                                            "按探索所见的方向），只在这些特征之间做校正")
                           : QStringLiteral("先在探索半库上统计（不对比），再勾选特征验证"));
  markFirst_->setEnabled(!comparedRows().empty());
  showFollowUp(*confirmNote_, confirmationText(confirmation), confirmation.phase,
               confirmation.logged);
}

// The chart drawn afresh at the export's size, its texts scaled with it,
// rather than the page's small chart enlarged.
QImage StatsPage::exportPicture() const {
  // The view takes ownership of the chart and deletes it when it goes out of scope; it is rendered
  // off screen by grab at kExportPictureSize.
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
  // A path without a suffix gets ".csv". The picture replaces whatever suffix there is:
  // "out/a.txt" writes "out/a.txt" and "out/a.png", and "out/a" writes "out/a.csv" and
  // "out/a.png".
  if (QFileInfo(csvPath).suffix().isEmpty()) csvPath += QStringLiteral(".csv");
  QString pngPath = csvPath;
  pngPath.chop(QFileInfo(csvPath).suffix().size() + 1);
  pngPath += QStringLiteral(".png");
  QFile csv(csvPath);
  // The events' ten gods follow the chart features, as rows of their own
  // (流年:…, 大运:…), their numbers counting events of the whole collection.
  const QString half = !shownHalf_                        ? QStringLiteral("全部")
                       : *shownHalf_ == Half::Exploration ? QStringLiteral("探索")
                                                          : QStringLiteral("验证");
  // Each row carries the log's count after the run: how many tests the
  // finding is one of.
  std::vector<std::string> count = logged_
                                       ? std::vector<std::string>{std::to_string(logged_->runs),
                                                                  std::to_string(logged_->features)}
                                       : std::vector<std::string>(2);
  // A confirmation's and the reruns' columns as the command line writes them.
  std::vector<MoreColumns> more;
  if (strataReport_) {
    more.push_back({kPooledOddsColumnTitles, [this](const FeatureStat& row) {
                      return pooledOddsCells(strataReport_->pooledOf(row.feature));
                    }});
  }
  if (bench_.confirmation().phase == FollowUp::Done) {
    more.push_back(confirmationColumns(bench_.confirmation().rows, bench_.confirmation().earlier));
  }
  if (bench_.sensitivity().phase == FollowUp::Done) {
    more.push_back(sensitivityColumns(bench_.sensitivity().reruns));
  }
  // The log's two counts go on every row; when this run was not logged, both cells are empty
  // strings.
  more.push_back({{"log_runs", "log_features"}, [&count](const FeatureStat&) { return count; }});
  std::string text = statsCsvOf(rows_, more, half.toStdString());
  const std::string events =
      statsCsvOf(events_->rows(), more, QStringLiteral("全部").toStdString());
  // The events' own header line is dropped so their rows continue the features' table; if the text
  // had no newline, npos + 1 wraps to 0 and the whole text is kept.
  text += events.substr(events.find('\n') + 1);
  // A short write counts as a failure, just like a failed open.
  const bool csvWritten =
      csv.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      csv.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
  csv.close();
  // The picture is attempted only after the CSV is written, and the warning names whichever file
  // failed first.
  const bool pngWritten = csvWritten && exportPicture().save(pngPath, "PNG");
  if (!pngWritten) {
    QMessageBox::warning(this, QStringLiteral("错误："),
                         QStringLiteral("无法写入文件：") +
                             QDir::toNativeSeparators(csvWritten ? pngPath : csvPath));
    return false;
  }
  // The exported signal is emitted only when the table, the picture and the distributions were all
  // written.
  if (!exportDistributions(csvPath)) return false;
  emit exported(csvPath, pngPath);
  return true;
}

// NAME-分布.csv and a picture of each distribution beside the table.
bool StatsPage::exportDistributions(const QString& csvPath) {
  const std::vector<Distribution>& shown = distributions_->distributions();
  if (shown.empty()) return true;
  const QFileInfo table(csvPath);
  const QString stem = table.dir().filePath(table.completeBaseName());
  const QString distributionsPath = stem + QStringLiteral("-分布.csv");
  QString failed;
  QFile csv(distributionsPath);
  const std::string text = distributionsCsv(shown);
  if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      csv.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size())) {
    failed = distributionsPath;
  }
  csv.close();
  for (size_t i = 0; failed.isEmpty() && i < shown.size(); ++i) {
    const QString picturePath =
        stem + QLatin1Char('-') + toQString(shown[i].name) + QStringLiteral(".png");
    if (!distributions_->picture(i, kExportPictureSize).save(picturePath, "PNG")) {
      failed = picturePath;
    }
  }
  if (failed.isEmpty()) return true;
  QMessageBox::warning(this, QStringLiteral("错误："),
                       QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(failed));
  return false;
}

void StatsPage::exportChosen() {
  const QString path = chooseExportPath_();
  // An empty path means the user made no choice, so nothing is exported.
  if (!path.isEmpty()) exportTo(path);
}

bool StatsPage::eventFilter(QObject* watched, QEvent* event) {
  // Resizes of the tabs move the page; the event is never consumed and always passes on.
  if (watched == &tabs_ && event->type() == QEvent::Resize) followTabs();
  return QWidget::eventFilter(watched, event);
}

// For example, tabs of 800×600 place the page at (6, 27) with size 789×548.
void StatsPage::followTabs() { setGeometry(gridRectFor(tabs_.size())); }

}  // namespace bazi::ui
