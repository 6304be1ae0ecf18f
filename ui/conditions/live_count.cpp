#include "conditions/live_count.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>

#include "conditions/condition_names.h"
#include "conditions/panel_binding.h"
#include "records/labels.h"
#include "shell/processor_state.h"
#include "widgets/whole_text_label.h"
#include "widgets/widget_factory.h"

namespace bazi::ui {
namespace {

// Where the label stands on each condition page, in room no control takes,
// and how far down it may grow for a long text.
struct LabelPlace {
  QRect place;
  int room;
};
constexpr std::array<LabelPlace, 7> kLabelPlaces = {{
    // Their right edges at 760, as 标签158's, inside the page at the first size.
    {{472, 184, 288, 18}, 18},  // 条件1—五行: between group A and the reading note
    {{490, 40, 270, 20}, 80},   // 条件2—干支: right of group C
    {{614, 248, 146, 40}, 40},  // 条件3—十神: right of 选择框1, above the file buttons
    {{424, 40, 336, 20}, 80},   // 条件4—神煞: right of the shensha group
    {{430, 52, 330, 20}, 80},   // 条件5—信息: right of the fields
    {{0, 0, 200, 20}, 36},      // 条件6—关系: the row its layout keeps for it
    {{0, 0, 200, 20}, 36},      // 条件7—运程: likewise
}};

bool loaded(const Workspace& workspace) {
  return workspace.statusLabel == labels::kLoadDone || workspace.statusLabel == labels::kQueryDone;
}

// More charts than this changed at once are counted with the rest.
constexpr size_t kMostFollowed = 1000;

// The panel's counts over `charts` alone, each decomposed: a few charts do not
// pay for the tables an indexed walk prepares.
std::optional<LiveCount> countOf(const ChartTable& charts, const ConditionPanel& panel,
                                 PillarCalculator& calculator) {
  Workspace few;
  std::vector<size_t> numbers(charts.recordCount());
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = i + 1;
  few.records.appendShared(charts, numbers);
  return liveCountOf(few, panel, calculator, std::stop_token{}, 1);
}

// The text across the status bar: on one line where the bar is wide enough,
// else its items (parted by two blanks) one a line.
QString spillText(const QString& whole, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(whole) <= width) return whole;
  return QString(whole).replace(QRegularExpression(QStringLiteral("\\s{2,}")),
                                QStringLiteral("\n"));
}

// Room the status bar keeps right of its widgets, for its size grip.
constexpr int kGripRoom = 24;

}  // namespace

QString groupedNumber(size_t n) {
  QString digits = QString::number(n);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
  return digits;
}

LiveCountLabels::LiveCountLabels(const Workspace& workspace, const ConditionPanel& panel,
                                 PillarCalculator& calculator, const PanelControls& controls,
                                 QTabWidget& tabs, const std::array<QWidget*, 7>& pages,
                                 QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      panel_(panel),
      calculator_(calculator),
      controls_(controls),
      tabs_(tabs) {
  setObjectName(QStringLiteral("liveCount"));
  for (size_t p = 0; p < pages.size(); ++p) {
    labels_.push_back(placeWholeTextLabel(*pages[p], QStringLiteral("标签_实时符合数"),
                                          kLabelPlaces[p].place, kLabelPlaces[p].room));
  }
  watchControls();
}

LiveCountLabels::~LiveCountLabels() { cancelRunning(); }

// Queued, so that the binding has written the change into the panel and any
// rule it applied has run before the count reads it.
void LiveCountLabels::watchControls() {
  const auto changed = [this] { recount(); };
  for (Group group : kAllGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      const RowControls& c = controls_.row(group, k);
      if (c.event != nullptr) connect(c.event, &QComboBox::currentTextChanged, this, changed);
      for (QComboBox* combo : {c.subject, c.position, c.count}) {
        if (combo == nullptr) continue;
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
        connect(combo, &QComboBox::activated, this, changed);
      }
      if (c.check != nullptr) connect(c.check, &QCheckBox::toggled, this, changed);
      if (c.extra != nullptr) {
        connect(c.extra, &QComboBox::currentIndexChanged, this, changed);
        connect(c.extra, &QComboBox::activated, this, changed);
      }
      for (QRadioButton* radio : c.reveal) {
        if (radio != nullptr) connect(radio, &QRadioButton::toggled, this, changed);
      }
    }
  }
  connect(controls_.yinYangSwap, &QCheckBox::toggled, this, changed);
  for (QComboBox* field : controls_.info) {
    connect(field, &QComboBox::currentTextChanged, this, changed);
  }
  connect(controls_.hour, &QComboBox::currentIndexChanged, this, changed);
}

void LiveCountLabels::recount() {
  if (recountDue_) return;
  recountDue_ = true;
  QMetaObject::invokeMethod(this, &LiveCountLabels::recountIfDue, Qt::QueuedConnection);
}

void LiveCountLabels::recountIfDue() {
  if (!recountDue_ || paused_) return;
  recountDue_ = false;
  emit conditionsChanged();
  cancelRunning();
  if (!loaded(workspace_)) {
    showText(QString());
    return;
  }
  if (panel_.conditionCount() == 0) {
    shown_.reset();
    showText(QStringLiteral("未设置条件"));
    clearRowTips();
    return;
  }
  startCount();
}

// A load or a query may change the records, and with them every row's own count.
void LiveCountLabels::pause() {
  paused_ = true;
  cancelRunning();
  rowCounts_.clear();
}

void LiveCountLabels::resume() {
  paused_ = false;
  recountDue_ = false;
  recount();
}

// A count shown complete, for the panel as it stands, follows; any other
// state counts again.
void LiveCountLabels::followRecords(const ChartTable& leaving, const ChartTable& arriving) {
  if (!shown_ || recountDue_ || !loaded(workspace_) ||
      leaving.recordCount() + arriving.recordCount() > kMostFollowed) {
    resume();
    return;
  }
  paused_ = false;
  try {
    const std::optional<LiveCount> left = countOf(leaving, panel_, calculator_);
    const std::optional<LiveCount> came = countOf(arriving, panel_, calculator_);
    if (left && came && followCharts(*shown_, *left, *came)) {
      showCount(LiveCount(*shown_));
      return;
    }
  } catch (const std::exception&) {
    // The calculator failed; the count afresh says nothing either.
  }
  recountDue_ = false;
  recount();
}

void LiveCountLabels::waitForCount() {
  recountIfDue();
  if (job_.joinable()) job_.join();
  deliver();
}

void LiveCountLabels::waitForTotal() {
  recountIfDue();
  if (job_.joinable()) {
    std::unique_lock lock(outcomeMutex_);
    stepChanged_.wait(lock, [this] { return totalPosted_; });
  }
  deliver();
}

void LiveCountLabels::holdConditionCounts(bool held) {
  {
    const std::lock_guard lock(outcomeMutex_);
    conditionsHeld_ = held;
  }
  stepChanged_.notify_all();
}

QString LiveCountLabels::text() const { return labels_.front()->wholeText(); }

void LiveCountLabels::cancelRunning() {
  if (!job_.joinable()) return;
  job_.request_stop();  // wakes a held count too
  job_.join();
  const std::lock_guard lock(outcomeMutex_);
  outcome_.reset();  // a count that finished before it heard the cancel
}

// The panel is copied: the user may change it while the count runs.
void LiveCountLabels::startCount() {
  showText(QStringLiteral("符合：…"));
  {
    const std::lock_guard lock(outcomeMutex_);
    totalPosted_ = false;
  }
  job_ =
      std::jthread([this, panel = panel_](const std::stop_token& stop) { runCount(panel, stop); });
}

// On the count's thread: the total first, shown while the rest is counted.
void LiveCountLabels::runCount(const ConditionPanel& panel, const std::stop_token& stop) {
  clearUpperVectorState();  // left in use by the window's thread, it slows SSE code
  try {
    const std::optional<size_t> total = countTotal(workspace_, panel, calculator_, stop);
    if (!total) return;  // cancelled
    post(LiveCount{*total, {}, std::nullopt}, false, false);
    if (!waitWhileHeld(stop)) return;
    std::optional<LiveCount> count =
        countConditions(workspace_, panel, calculator_, stop, *total, 0, &rowCounts_);
    if (!count) return;
    post(std::move(*count), true, false);
  } catch (const std::exception&) {
    post({}, true, true);  // the calculator failed; the query will say so when it meets it
  }
}

// False when the count was cancelled while held.
bool LiveCountLabels::waitWhileHeld(const std::stop_token& stop) {
  std::unique_lock lock(outcomeMutex_);
  return stepChanged_.wait(lock, stop, [this] { return !conditionsHeld_; });
}

// A later outcome replaces one not yet shown: it knows more.
void LiveCountLabels::post(LiveCount count, bool complete, bool failed) {
  {
    const std::lock_guard lock(outcomeMutex_);
    outcome_ = Outcome{std::move(count), complete, failed};
    totalPosted_ = true;
  }
  stepChanged_.notify_all();
  QMetaObject::invokeMethod(this, &LiveCountLabels::deliver, Qt::QueuedConnection);
}

void LiveCountLabels::deliver() {
  std::optional<Outcome> outcome;
  {
    const std::lock_guard lock(outcomeMutex_);
    outcome.swap(outcome_);
  }
  if (!outcome) return;  // shown already, or cancelled
  if (!outcome->complete) {
    showTotal(outcome->count.matches);
    return;
  }
  if (job_.joinable()) job_.join();  // it posts nothing after this
  if (outcome->failed) {
    showText(QString());
    clearRowTips();
    return;
  }
  showCount(outcome->count);
}

// The count, then what a row counting its subject 0 times finds, since that
// reads like "any number" to a newcomer. `count` ("符合：12") stands in for it
// on a page without room for the whole.
void LiveCountLabels::showText(const QString& text, const QString& count) {
  const QString hint = zeroCountHint();
  const QString shown = text.isEmpty() || hint.isEmpty() ? text + hint : text + "  " + hint;
  const QString below = QStringLiteral("详见窗口底部");
  const QString shorter = count.isEmpty() ? below : count + QStringLiteral("  ") + below;
  shown_.reset();
  for (WholeTextLabel* label : labels_) label->showWholeText(shown, shorter);
  showSpillIfDue();
}

void LiveCountLabels::spillInto(QStatusBar& bar) {
  bar_ = &bar;
  spill_ = new QLabel(&bar);
  spill_->setObjectName(QStringLiteral("标签_实时符合数_底部"));
  spill_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar.addWidget(spill_, 1);
  spill_->hide();
  connect(&tabs_, &QTabWidget::currentChanged, this, [this] { showSpillIfDue(); });
  tabs_.installEventFilter(this);
  showSpillIfDue();
}

// The whole text under the window while the page shown cannot hold it.
void LiveCountLabels::showSpillIfDue() {
  if (spill_ == nullptr) return;
  const QWidget* page = tabs_.currentWidget();
  const WholeTextLabel* onPage = nullptr;
  for (const WholeTextLabel* label : labels_) {
    if (page != nullptr && page->isAncestorOf(label)) onPage = label;
  }
  const bool due = onPage != nullptr && !onPage->showsWhole();
  if (due) {
    spill_->setText(
        spillText(onPage->wholeText(), spill_->fontMetrics(), bar_->width() - kGripRoom));
    // A message of an earlier command would hide it.
    if (spill_->isHidden()) bar_->clearMessage();
  }
  spill_->setVisible(due);
}

// A laid-out page refits its label as the window's size changes.
bool LiveCountLabels::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &tabs_ && event->type() == QEvent::Resize) {
    QMetaObject::invokeMethod(this, &LiveCountLabels::showSpillIfDue, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

QString LiveCountLabels::zeroCountHint() const {
  for (Group group : kAllGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      const QString tip = zeroCountTip(panel_, group, k);
      if (!tip.isEmpty()) return ConditionNames(tabs_, controls_).rowName(group, k) + ' ' + tip;
    }
  }
  return {};
}

// The rows' own counts of the count before no longer hold.
void LiveCountLabels::showTotal(size_t matches) {
  const QString total = QStringLiteral("符合：") + groupedNumber(matches);
  showText(total, total);
  clearRowTips();
}

void LiveCountLabels::showCount(const LiveCount& count) {
  const QString total = QStringLiteral("符合：") + groupedNumber(count.matches);
  QString text = total;
  if (count.bestRemoval) {
    const CountedCondition& best = count.conditions[*count.bestRemoval];
    text +=
        QStringLiteral("（去掉 %1 可得 %2）").arg(conditionName(best), groupedNumber(best.without));
  }
  showText(text, total);
  shown_ = count;
  clearRowTips();
  for (const CountedCondition& c : count.conditions) {
    if (c.isRow) {
      controls_.row(c.group, c.k)
          .subject->setToolTip(QStringLiteral("本行符合：") + groupedNumber(c.alone));
    }
  }
}

void LiveCountLabels::clearRowTips() {
  for (Group group : kAllGroups) {
    for (int k = 1; k <= groupInfo(group).rowCount; ++k) {
      controls_.row(group, k).subject->setToolTip(QString());
    }
  }
}

// "条件3—十神 八字 条件二", "条件5—信息 职业1": as the panel shows them.
QString LiveCountLabels::conditionName(const CountedCondition& c) const {
  const ConditionNames names(tabs_, controls_);
  return c.isRow ? names.rowName(c.group, c.k) : names.infoFieldName(c.field);
}

}  // namespace bazi::ui
