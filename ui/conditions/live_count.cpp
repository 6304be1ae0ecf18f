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
#include "ports/qt_delivery.h"
#include "widgets/number_text.h"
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

// The text across the status bar: on one line where the bar is wide enough,
// else its items (parted by two blanks) one a line.
QString spillText(const QString& whole, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(whole) <= width) return whole;
  return QString(whole).replace(QRegularExpression(QStringLiteral("\\s{2,}")),
                                QStringLiteral("\n"));
}

// Room the status bar keeps right of its widgets, for its size grip.
constexpr int kGripRoom = 24;
// Room the status bar keeps between two of its widgets.
constexpr int kLabelGap = 12;

}  // namespace

LiveCountLabels::LiveCountLabels(Workbench& bench, QtDelivery& delivery,
                                 const PanelControls& controls, QTabWidget& tabs,
                                 const std::array<QWidget*, 7>& pages, QObject* parent)
    : QObject(parent),
      bench_(bench),
      delivery_(delivery),
      controls_(controls),
      tabs_(tabs),
      observation_(bench, *this) {
  setObjectName(QStringLiteral("liveCount"));
  for (size_t p = 0; p < pages.size(); ++p) {
    labels_.push_back(placeWholeTextLabel(*pages[p], QStringLiteral("标签_实时符合数"),
                                          kLabelPlaces[p].place, kLabelPlaces[p].room));
  }
  watchControls();
}

// The workbench counts once the events now pending are handled, so that the
// binding has written the change into the panel and any rule it applied has
// run before the count reads it.
void LiveCountLabels::watchControls() {
  const auto changed = [this] { bench_.panelChanged(); };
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

void LiveCountLabels::liveCountChanged() {
  const LiveCountShown& shown = bench_.liveCount();
  switch (shown.phase) {
    case LiveCountShown::Phase::None:
      showText(QString());
      clearRowTips();
      break;
    case LiveCountShown::Phase::NoCondition:
      showText(QStringLiteral("未设置条件"));
      clearRowTips();
      break;
    case LiveCountShown::Phase::Counting:
      showText(QStringLiteral("符合：…"));
      break;
    case LiveCountShown::Phase::Total:
      showTotal(shown.count.matches);
      break;
    case LiveCountShown::Phase::Complete:
      showCount(shown.count);
      break;
  }
}

void LiveCountLabels::waitForCount() {
  delivery_.flush();  // a recount that is due starts
  while (bench_.liveCounter().busy()) {
    bench_.liveCounter().waitForEnd();
    delivery_.flush();
  }
}

void LiveCountLabels::waitForTotal() {
  delivery_.flush();
  bench_.liveCounter().waitForTotal();
  delivery_.flush();
}

void LiveCountLabels::holdConditionCounts(bool held) {
  bench_.liveCounter().holdConditionCounts(held);
}

QString LiveCountLabels::text() const { return labels_.front()->wholeText(); }

// The count, then what a row counting its subject 0 times finds, since that
// reads like "any number" to a newcomer. `count` ("符合：12") stands in for it
// on a page without room for the whole.
void LiveCountLabels::showText(const QString& text, const QString& count) {
  const QString hint = zeroCountHint();
  const QString shown = text.isEmpty() || hint.isEmpty() ? text + hint : text + "  " + hint;
  const QString below = QStringLiteral("详见窗口底部");
  const QString shorter = count.isEmpty() ? below : count + QStringLiteral("  ") + below;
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
    spill_->setText(spillText(onPage->wholeText(), spill_->fontMetrics(), spillRoom()));
    // A message of an earlier command would hide it.
    if (spill_->isHidden()) bar_->clearMessage();
  }
  spill_->setVisible(due);
}

// The bar's width less its grip and the labels it keeps beside the line.
int LiveCountLabels::spillRoom() const {
  int room = bar_->width() - kGripRoom;
  for (const QLabel* other : bar_->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (other != spill_ && other->isVisible()) room -= other->sizeHint().width() + kLabelGap;
  }
  return room;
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
      const QString tip = zeroCountTip(bench_.panel(), group, k);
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
