/*
 * Builds the window's state texts from the workbench alone. refresh rewrites every one of them and
 * is called by each workbench notification. The constructor adds the record total to the status
 * bar's permanent area, then fills all the labels once.
 */
#include "app/status_labels.h"

#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

#include "ports/qt_text.h"
#include "query/query_run.h"
#include "records/labels.h"
#include "widgets/whole_text_label.h"

namespace bazi::ui {
namespace {

// "（条件已改）", "（命例已改）" or both, after the counts and the page title.
QString staleMark(const Staleness& stale) {
  // Both flags are tested first, so results stale on both counts get one joined mark rather than
  // two separate marks.
  if (stale.conditions && stale.records) return QStringLiteral("（条件和命例已改）");
  if (stale.conditions) return QStringLiteral("（条件已改）");
  if (stale.records) return QStringLiteral("（命例已改）");
  return {};
}

QString staleTip(const Staleness& stale) {
  // A records change takes the tooltip; the conditions text is used only when the records are
  // unchanged. The caller asks only when something is stale.
  if (stale.records) {
    return QStringLiteral("查询之后命例有改动，查询结果可能已不同；按 F5 重新查询。");
  }
  return QStringLiteral("查询结果是改动条件之前的；按 F5 按现在的条件重新查询。");
}

}  // namespace

StatusLabels::StatusLabels(Workbench& bench, QLabel& status, WholeTextLabel& count,
                           QTabWidget& tabs, QStatusBar& bar)
    : QObject(&tabs),
      bench_(bench),
      status_(status),
      count_(count),
      tabs_(tabs),
      bar_(bar),
      observation_(bench, *this) {
  total_ = new QLabel(&bar);
  total_->setObjectName(QStringLiteral("标签_记录总数"));
  bar.addPermanentWidget(total_);
  refresh();
}

// A load clears any earlier status bar message before the labels are refreshed.
void StatusLabels::loadBegun() {
  bar_.clearMessage();
  refresh();
}

QString StatusLabels::countText() const {
  const Results* results = bench_.results();
  // Results, when present, take the place of the plain record count. With neither results nor a
  // loaded collection, the count text is empty.
  if (results != nullptr) {
    return toQString(labels::queryCountText(results->conditionCount, results->matches.size()));
  }
  if (bench_.state() == WorkbenchState::Empty) return {};
  return toQString(labels::loadCountText(bench_.workspace().records.recordCount()));
}

void StatusLabels::refresh() {
  status_.setText(toQString(statusText(bench_.state())));
  const Staleness stale = bench_.staleness();
  count_.showWholeText(stale.any() ? countText() + QStringLiteral("  ") + staleMark(stale)
                                   : countText());
  count_.setToolTip(stale.any() ? staleTip(stale) : QString());
  tabs_.setTabText(kResultsTab, QStringLiteral("查询结果") + staleMark(stale));
  const bool loaded = bench_.state() != WorkbenchState::Empty;
  total_->setText(loaded
                      ? toQString(labels::loadCountText(bench_.workspace().records.recordCount()))
                      : QString());
}

}  // namespace bazi::ui
